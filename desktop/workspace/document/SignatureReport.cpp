#include "SignatureReport.h"

namespace quorvix {

namespace {

// A security text longer than this is no tag but a failure the library
// could not put shorter; the signature then gets no validity line.
constexpr int kLongestSecurityText = 40;
const QString kInvalid = QStringLiteral("INVALID");
const QString kLineEnd = QStringLiteral("\r\n");

}  // namespace

QString FormatOneInteger(const QString& pattern, int number)
{
    const QString value = QString::number(number);
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (pattern[i + 1] == 'i' || pattern[i + 1] == 'd') return pattern.left(i) + value + pattern.mid(i + 2);
        // "%%" is one literal sequence: its second '%' cannot start a conversion.
        if (pattern[i + 1] == '%') ++i;
    }
    return pattern;
}

std::optional<SignatureReport> BuildSignatureReport(CSigningLibrary& library, const QString& pdf,
                                                    const QString& password, const QString& keyFile,
                                                    const ReportText& text)
{
    const SigningInt count = library.GetSignaturesCount(pdf, password);
    if (!count) return std::nullopt;
    // The library counts -1 for a document it cannot open.
    if (*count <= 0) return SignatureReport{*count == 0, text(QStringLiteral("VD9"))};

    QString report = FormatOneInteger(text(QStringLiteral("VD10")), *count);
    for (int n = 1; n <= *count; ++n) {
        report += FormatOneInteger(text(QStringLiteral("VD11")), n);
        if (const SigningText date = library.GetSignatureDate(pdf, n, password, keyFile))
            report += text(QStringLiteral("VD12")) + *date + kLineEnd;
        bool invalid = false;
        if (const SigningText security = library.GetSignatureChecksum(pdf, n, password, keyFile)) {
            report += text(QStringLiteral("VD13"));
            if (security->size() > kLongestSecurityText) {
                report += kInvalid;
                invalid = true;
            } else {
                report += *security;
            }
            report += kLineEnd;
        }
        if (const SigningInt valid = library.IsSignatureValid(pdf, n, password, keyFile)) {
            if (*valid != 0)
                report += text(QStringLiteral("VD14"));
            else if (!invalid)
                report += text(QStringLiteral("VD15"));
        }
        report += kLineEnd;
    }
    return SignatureReport{true, report};
}

}  // namespace quorvix
