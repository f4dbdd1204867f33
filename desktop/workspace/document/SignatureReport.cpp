#include "SignatureReport.h"

namespace quorvix {

namespace {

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
    if (*count == 0) return SignatureReport{true, text(QStringLiteral("VD9"))};
    // The library counts -1 for a document it cannot open, which may well
    // hold signatures.
    if (*count < 0) return SignatureReport{false, text(QStringLiteral("VD68"))};

    QString report = FormatOneInteger(text(QStringLiteral("VD10")), *count);
    for (int n = 1; n <= *count; ++n) {
        report += FormatOneInteger(text(QStringLiteral("VD11")), n);
        const SignatureRecordReading reading = library.ReadSignatureRecord(pdf, n, password, keyFile);
        if (reading.outcome != SignatureRecordOutcome::Opened) {
            // Neither checked nor changed: what the queries gave is no field
            // of the record, and shows nothing the user could use.
            report += text(QStringLiteral("VD67")) + kLineEnd;
            continue;
        }
        if (reading.date) report += text(QStringLiteral("VD12")) + *reading.date + kLineEnd;
        if (reading.security) report += text(QStringLiteral("VD13")) + *reading.security + kLineEnd;
        if (reading.valid) report += text(*reading.valid != 0 ? QStringLiteral("VD14") : QStringLiteral("VD15"));
        report += kLineEnd;
    }
    return SignatureReport{true, report};
}

}  // namespace quorvix
