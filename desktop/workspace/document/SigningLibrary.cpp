#include "SigningLibrary.h"

#include "varnodoc/OutcomeTexts.h"
#include "varnodoc/varnodoc.h"

#include <QByteArray>

#include <cstdio>
#include <string_view>

namespace {

// The library speaks UTF-8; each argument lives until the call returns.
QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}

template <class Call>
int GuardInt(Call call)
{
    try {
        return call();
    } catch (...) {
        // A call that throws counts as a failed one; nothing is reported.
        return 0;
    }
}

template <class Call>
QString GuardText(const QString& preset, Call call)
{
    try {
        const char* result = call();
        // Copied here, before anything else can call into the library.
        return result ? QString::fromUtf8(result) : preset;
    } catch (...) {
        return preset;
    }
}

const QString kEmptyText = QStringLiteral("");

}  // namespace

CSigningLibrary::~CSigningLibrary() = default;

void CSigningLibrary::Warn(const QString& text) const
{
    if (m_warningSink)
        m_warningSink(text);
    else
        std::fprintf(stderr, "Quorvix: %s\n", text.toLocal8Bit().constData());
}

bool CSigningLibrary::LoadSigningLibrary()
{
    if (m_bLoaded) return true;
    try {
        m_bLoaded = LoadModule();
    } catch (...) {
        m_bLoaded = false;
    }
    if (m_bLoaded) {
        try {
            OnLoaded();
        } catch (...) {
        }
    }
    return m_bLoaded;
}

SigningInt CSigningLibrary::InsertText(const QString& input, const QString& output, int left, int top, int right,
                                       int bottom, const QString& fontName, int pointSize, int bold, int italic,
                                       uint32_t color, int page, const QString& text, const QString& author)
{
    auto fn = Find<decltype(&::InsertText)>("InsertText");
    if (!fn) return std::nullopt;
    const QByteArray in = Utf8(input), out = Utf8(output), font = Utf8(fontName), body = Utf8(text), by = Utf8(author);
    return GuardInt([&] {
        return fn(in.constData(), out.constData(), left, top, right, bottom, font.constData(), pointSize, bold, italic,
                  color, page, body.constData(), by.constData());
    });
}

SigningInt CSigningLibrary::InsertImage(const QString& input, const QString& output, const QString& picture,
                                        int gifMask, int left, int top, int width, int height, int page,
                                        const QString& author)
{
    auto fn = Find<decltype(&::InsertImage)>("InsertImage");
    if (!fn) return std::nullopt;
    const QByteArray in = Utf8(input), out = Utf8(output), image = Utf8(picture), by = Utf8(author);
    return GuardInt([&] {
        return fn(in.constData(), out.constData(), image.constData(), gifMask, left, top, width, height, page,
                  by.constData());
    });
}

SigningInt CSigningLibrary::InsertInk(const QString& input, const QString& output, int page, int recordFlag,
                                      const QString& inkText, const QString& author, const QString& header,
                                      const QString& keyFile)
{
    auto fn = Find<decltype(&::InsertInk)>("InsertInk");
    if (!fn) return std::nullopt;
    const QByteArray in = Utf8(input), out = Utf8(output), ink = Utf8(inkText), by = Utf8(author), head = Utf8(header),
                     key = Utf8(keyFile);
    return GuardInt([&] {
        return fn(in.constData(), out.constData(), page, recordFlag, ink.constData(), by.constData(), head.constData(),
                  key.constData());
    });
}

SigningInt CSigningLibrary::IsDocumentProtected(const QString& pdf)
{
    auto fn = Find<decltype(&::IsDocumentProtected)>("IsDocumentProtected");
    if (!fn) return std::nullopt;
    const QByteArray file = Utf8(pdf);
    return GuardInt([&] { return fn(file.constData()); });
}

SigningInt CSigningLibrary::ProtectDocument(const QString& input, const QString& output, const QString& masterPassword)
{
    auto fn = Find<decltype(&::ProtectDocument)>("ProtectDocument");
    if (!fn) return std::nullopt;
    const QByteArray in = Utf8(input), out = Utf8(output), password = Utf8(masterPassword);
    return GuardInt([&] { return fn(in.constData(), out.constData(), password.constData()); });
}

SigningInt CSigningLibrary::RemoveDocumentProtection(const QString& input, const QString& output,
                                                     const QString& password)
{
    auto fn = Find<decltype(&::RemoveDocumentProtection)>("RemoveDocumentProtection");
    if (!fn) return std::nullopt;
    const QByteArray in = Utf8(input), out = Utf8(output), word = Utf8(password);
    return GuardInt([&] { return fn(in.constData(), out.constData(), word.constData()); });
}

SigningInt CSigningLibrary::GetSignaturesCount(const QString& pdf, const QString& password)
{
    auto fn = Find<decltype(&::GetSignaturesCount)>("GetSignaturesCount");
    if (!fn) return std::nullopt;
    const QByteArray file = Utf8(pdf), word = Utf8(password);
    return GuardInt([&] { return fn(file.constData(), word.constData()); });
}

SigningInt CSigningLibrary::IsSignatureValid(const QString& pdf, int record, const QString& password,
                                             const QString& keyFile)
{
    auto fn = Find<decltype(&::IsSignatureValid)>("IsSignatureValid");
    if (!fn) return std::nullopt;
    const QByteArray file = Utf8(pdf), word = Utf8(password), key = Utf8(keyFile);
    return GuardInt([&] { return fn(file.constData(), record, word.constData(), key.constData()); });
}

SigningText CSigningLibrary::GetSignatureDate(const QString& pdf, int record, const QString& password,
                                              const QString& keyFile)
{
    auto fn = Find<decltype(&::GetSignatureDate)>("GetSignatureDate");
    if (!fn) return std::nullopt;
    const QByteArray file = Utf8(pdf), word = Utf8(password), key = Utf8(keyFile);
    return GuardText(kEmptyText, [&] { return fn(file.constData(), record, word.constData(), key.constData()); });
}

SigningText CSigningLibrary::GetSignatureChecksum(const QString& pdf, int record, const QString& password,
                                                  const QString& keyFile)
{
    auto fn = Find<decltype(&::GetSignatureChecksum)>("GetSignatureChecksum");
    if (!fn) return std::nullopt;
    const QByteArray file = Utf8(pdf), word = Utf8(password), key = Utf8(keyFile);
    return GuardText(kEmptyText, [&] { return fn(file.constData(), record, word.constData(), key.constData()); });
}

SigningText CSigningLibrary::EncryptSignatureFile(const QString& inkText, const QString& keyFile)
{
    auto fn = Find<decltype(&::EncryptSignatureFile)>("EncryptSignatureFile");
    if (!fn) return std::nullopt;
    const QByteArray ink = Utf8(inkText), key = Utf8(keyFile);
    return GuardText(QString(), [&] { return fn(ink.constData(), key.constData()); });
}

SigningText CSigningLibrary::DecryptSignatureFile(const QString& record, const QString& keyFile)
{
    auto fn = Find<decltype(&::DecryptSignatureFile)>("DecryptSignatureFile");
    if (!fn) return std::nullopt;
    const QByteArray text = Utf8(record), key = Utf8(keyFile);
    return GuardText(QString(), [&] { return fn(text.constData(), key.constData()); });
}

std::optional<OpenedSignatureFile> CSigningLibrary::OpenSignatureFile(const QString& record, const QString& keyFile)
{
    const SigningText text = DecryptSignatureFile(record, keyFile);
    if (!text) return std::nullopt;
    if (text->isNull()) return OpenedSignatureFile{};
    struct Reason {
        std::string_view text;
        SignatureFileOutcome outcome;
    };
    static constexpr Reason kReasons[] = {
        {varnodoc::kCannotLoadKeyText, SignatureFileOutcome::CannotLoadKey},
        {varnodoc::kKeyNotPrivateText, SignatureFileOutcome::KeyNotPrivate},
        {varnodoc::kKeyNotValidText, SignatureFileOutcome::KeyNotValid},
        {varnodoc::kCannotDecryptText, SignatureFileOutcome::CannotDecrypt},
        {varnodoc::kChecksumNotValidText, SignatureFileOutcome::ChecksumNotValid},
    };
    // No ink text is ever one of these sentences, so the whole text decides.
    const QByteArray utf8 = text->toUtf8();
    const std::string_view said(utf8.constData(), std::size_t(utf8.size()));
    for (const Reason& reason : kReasons)
        if (said == reason.text) return OpenedSignatureFile{reason.outcome, {}};
    return OpenedSignatureFile{SignatureFileOutcome::Opened, *text};
}
