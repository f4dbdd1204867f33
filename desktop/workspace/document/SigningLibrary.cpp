/*
 * Each method binds one export of the signing library: it looks the export up through Find, which
 * loads the module on first use, converts every QString argument to a UTF-8 byte array held in a
 * local, and makes the call inside GuardInt or GuardText so that a throw leaves a preset in place
 * of the result. A missing module or export turns into an empty optional before any argument is
 * converted. Text results become QStrings at once. ReadSignatureRecord and OpenSignatureFile then
 * sort the library's answers into outcomes by comparing them with its known outcome texts and by
 * checking the shape of the record's fields.
 */
#include "SigningLibrary.h"

#include "varnodoc/OutcomeTexts.h"
#include "varnodoc/RecordTag.h"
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

// The caller wraps the result in SigningInt, so a throwing call still gives an engaged 0, and an
// empty optional keeps meaning a missing library or export.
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

// The preset stands both for a null pointer and for a throw: the date and checksum queries pass ""
// and the signature-file calls pass a null QString, which OpenSignatureFile reads as Failed.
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

// Unlike QString(), this text is empty but not null; that difference keeps the two presets apart.
const QString kEmptyText = QStringLiteral("");

// The library's outcome texts and what each means to one kind of call.
template <class Outcome>
struct OutcomeText {
    // Compared byte for byte with the UTF-8 form of an answer.
    std::string_view text;
    Outcome outcome;
};

// The outcome whose whole text the library gave in place of a value; none
// for any other text, a value of the call's own.
template <class Outcome, std::size_t N>
std::optional<Outcome> OutcomeSaid(const QString& answer, const OutcomeText<Outcome> (&texts)[N])
{
    // The answer must equal a known text as a whole, so an answer holding that text with anything
    // else, even a trailing newline, matches nothing.
    const QByteArray utf8 = answer.toUtf8();
    const std::string_view said(utf8.constData(), std::size_t(utf8.size()));
    for (const OutcomeText<Outcome>& known : texts)
        if (said == known.text) return known.outcome;
    return std::nullopt;
}

// A record query's answer when the key at hand cannot open records.
std::optional<SignatureRecordOutcome> KeyOutcomeOf(const SigningText& answer)
{
    static constexpr OutcomeText<SignatureRecordOutcome> kTexts[] = {
        {varnodoc::kCannotLoadKeyText, SignatureRecordOutcome::CannotLoadKey},
        {varnodoc::kKeyNotPrivateText, SignatureRecordOutcome::KeyNotPrivate},
        {varnodoc::kKeyNotValidText, SignatureRecordOutcome::KeyNotValid},
    };
    // An empty answer (export missing) names no key problem, so the record's shape decides
    // instead.
    return answer ? OutcomeSaid(*answer, kTexts) : std::nullopt;
}

// A record opened with the wrong key decrypts to noise: its security tag is
// not one, and what stands for its date is no text.
bool IsRecordTag(const QString& security)
{
    // The length must match exactly. Characters above 0x7f are refused before narrowing to char,
    // since narrowing would cut U+0141 down to 0x41 ('A') and let it pass the character test.
    if (security.size() != qsizetype(varnodoc::kRecordTagLength)) return false;
    for (QChar c : security)
        if (c.unicode() > 0x7f || !varnodoc::IsRecordTagCharacter(char(c.unicode()))) return false;
    return true;
}

bool IsDateText(const QString& date)
{
    // The replacement character is what fromUtf8 puts in for invalid bytes. An empty date, such as
    // the preset "", passes.
    for (QChar c : date)
        if (c == QChar::ReplacementCharacter || c.category() == QChar::Other_Control) return false;
    return true;
}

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
    // m_bLoaded is set before OnLoaded runs, so an OnLoaded that calls Find itself re-enters here
    // and returns at once instead of loading again.
    if (m_bLoaded) return true;
    try {
        // A load that throws counts as a failed one, and the next command tries again.
        m_bLoaded = LoadModule();
    } catch (...) {
        m_bLoaded = false;
    }
    if (m_bLoaded) {
        try {
            // OnLoaded runs once per successful load. Anything it throws is swallowed, so the load
            // still reports true.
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
    // The pointer type comes from the library header's declaration of the same name, so the cast
    // in Find fits the export's signature.
    auto fn = Find<decltype(&::InsertText)>("InsertText");
    if (!fn) return std::nullopt;
    // The arrays are captured by reference, so every pointer handed to fn stays valid until it
    // returns.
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
    // With the preset "", a date query that gave nothing counts as date text and never by itself
    // marks a record Undecoded.
    return GuardText(kEmptyText, [&] { return fn(file.constData(), record, word.constData(), key.constData()); });
}

SigningText CSigningLibrary::GetSignatureChecksum(const QString& pdf, int record, const QString& password,
                                                  const QString& keyFile)
{
    auto fn = Find<decltype(&::GetSignatureChecksum)>("GetSignatureChecksum");
    if (!fn) return std::nullopt;
    const QByteArray file = Utf8(pdf), word = Utf8(password), key = Utf8(keyFile);
    // The preset "" is then judged by IsRecordTag on its length like any other answer.
    return GuardText(kEmptyText, [&] { return fn(file.constData(), record, word.constData(), key.constData()); });
}

SigningText CSigningLibrary::EncryptSignatureFile(const QString& inkText, const QString& keyFile)
{
    auto fn = Find<decltype(&::EncryptSignatureFile)>("EncryptSignatureFile");
    if (!fn) return std::nullopt;
    const QByteArray ink = Utf8(inkText), key = Utf8(keyFile);
    // A null preset lets OpenSignatureFile tell a call that gave nothing apart from one that gave
    // an empty text.
    return GuardText(QString(), [&] { return fn(ink.constData(), key.constData()); });
}

SigningText CSigningLibrary::DecryptSignatureFile(const QString& record, const QString& keyFile)
{
    auto fn = Find<decltype(&::DecryptSignatureFile)>("DecryptSignatureFile");
    if (!fn) return std::nullopt;
    const QByteArray text = Utf8(record), key = Utf8(keyFile);
    return GuardText(QString(), [&] { return fn(text.constData(), key.constData()); });
}

SignatureRecordReading CSigningLibrary::ReadSignatureRecord(const QString& pdf, int record, const QString& password,
                                                            const QString& keyFile)
{
    // All three queries always run, in this order, and each looks its own export up. The outcome
    // stays Opened unless a check below changes it.
    SignatureRecordReading reading;
    reading.date = GetSignatureDate(pdf, record, password, keyFile);
    reading.security = GetSignatureChecksum(pdf, record, password, keyFile);
    reading.valid = IsSignatureValid(pdf, record, password, keyFile);
    // The security query tells first; without it, the date query.
    std::optional<SignatureRecordOutcome> keyOutcome = KeyOutcomeOf(reading.security);
    if (!keyOutcome) keyOutcome = KeyOutcomeOf(reading.date);
    // Only when neither answer names a key problem does the shape decide, and an empty answer from
    // a missing export never counts against the record.
    if (keyOutcome)
        reading.outcome = *keyOutcome;
    else if ((reading.security && !IsRecordTag(*reading.security)) || (reading.date && !IsDateText(*reading.date)))
        reading.outcome = SignatureRecordOutcome::Undecoded;
    return reading;
}

std::optional<OpenedSignatureFile> CSigningLibrary::OpenSignatureFile(const QString& record, const QString& keyFile)
{
    const SigningText text = DecryptSignatureFile(record, keyFile);
    // An empty optional means the export is missing.
    if (!text) return std::nullopt;
    // A null text, from a null pointer or a throw, gives Failed. An empty but non-null text goes
    // on and comes out as Opened with no ink text.
    if (text->isNull()) return OpenedSignatureFile{};
    static constexpr OutcomeText<SignatureFileOutcome> kTexts[] = {
        {varnodoc::kCannotLoadKeyText, SignatureFileOutcome::CannotLoadKey},
        {varnodoc::kKeyNotPrivateText, SignatureFileOutcome::KeyNotPrivate},
        {varnodoc::kKeyNotValidText, SignatureFileOutcome::KeyNotValid},
        {varnodoc::kCannotDecryptText, SignatureFileOutcome::CannotDecrypt},
        {varnodoc::kChecksumNotValidText, SignatureFileOutcome::ChecksumNotValid},
    };
    // No ink text is ever one of these sentences, so the whole text decides.
    if (const auto outcome = OutcomeSaid(*text, kTexts)) return OpenedSignatureFile{*outcome, {}};
    // Any text that is not one of the five outcome texts is taken as the ink text itself.
    return OpenedSignatureFile{SignatureFileOutcome::Opened, *text};
}
