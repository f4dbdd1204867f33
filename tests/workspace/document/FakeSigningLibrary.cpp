/*
 * Serves the signing library's exports from one fixed table of lambdas, each of which finds the
 * live fake through a global pointer and passes its call to Rewrite, Number or Text. Those three
 * first Record the call, which appends the export name and every argument as text to calls, runs
 * onCall and may throw, and then pick a result from results or texts. ResolveExport looks names up
 * in that table unless they are listed in missing, while LoadModule only counts attempts and fails
 * while libraryMissing holds. Because the exports reach the fake through Current, a fake must be
 * constructed before any export is called, and the newest one constructed is the one they use.
 */
#include "FakeSigningLibrary.h"

#include "DocumentAuthor.h"
#include "varnodoc/varnodoc.h"

#include <QFile>

#include <stdexcept>

namespace {

// The fake constructed most recently; only that same fake's destructor clears it.
FakeSigningLibrary* g_current = nullptr;

QString Arg(const char* text)
{
    // A null C string is logged as (null), so a test can tell it apart from an empty string.
    return text ? QString::fromUtf8(text) : QStringLiteral("(null)");
}
QString Arg(int value)
{
    return QString::number(value);
}
QString Arg(unsigned value)
{
    return QString::number(value);
}

template <class... A>
QStringList Args(A... args)
{
    // Each argument goes through its matching Arg overload, in call order; e.g. Args("a.pdf", 3)
    // gives {"a.pdf", "3"}.
    return QStringList{Arg(args)...};
}

template <class Fn>
QFunctionPointer Ptr(Fn fn)
{
    // Fn is given explicitly as the export's own function pointer type, so each captureless lambda
    // converts to exactly that type before the cast to the generic pointer the loader returns.
    return reinterpret_cast<QFunctionPointer>(fn);
}

FakeSigningLibrary& F()
{
    // Throws std::logic_error when no fake is live, so an export called after its fake is gone
    // fails at once.
    return FakeSigningLibrary::Current();
}

// The fake's exports, with the library's own types.
const std::map<QString, QFunctionPointer>& Exports()
{
    // Built on first use and shared by every fake; none of the lambdas hold state, so one table
    // serves them all.
    static const std::map<QString, QFunctionPointer> exports = {
        {"InsertText", Ptr<decltype(&::InsertText)>(
                           [](const char* in, const char* out, int l, int t, int r, int b, const char* font, int size,
                              int bold, int italic, COLORREF_T color, int page, const char* text, const char* author) {
                               return F().Rewrite(
                                   "InsertText", in, out,
                                   Args(in, out, l, t, r, b, font, size, bold, italic, color, page, text, author));
                           })},
        {"InsertImage", Ptr<decltype(&::InsertImage)>([](const char* in, const char* out, const char* picture, int mask,
                                                         int l, int t, int w, int h, int page, const char* author) {
             return F().Rewrite("InsertImage", in, out, Args(in, out, picture, mask, l, t, w, h, page, author));
         })},
        {"InsertInk",
         Ptr<decltype(&::InsertInk)>([](const char* in, const char* out, int page, int record, const char* ink,
                                        const char* author, const char* header, const char* key) {
             return F().Rewrite("InsertInk", in, out, Args(in, out, page, record, ink, author, header, key));
         })},
        {"ProtectDocument", Ptr<decltype(&::ProtectDocument)>([](const char* in, const char* out, const char* pw) {
             return F().Rewrite("ProtectDocument", in, out, Args(in, out, pw));
         })},
        {"RemoveDocumentProtection",
         Ptr<decltype(&::RemoveDocumentProtection)>([](const char* in, const char* out, const char* pw) {
             return F().Rewrite("RemoveDocumentProtection", in, out, Args(in, out, pw));
         })},
        {"ChangeVersion", Ptr<decltype(&::ChangeVersion)>([](const char* in, const char* out, const char* v) {
             return F().Rewrite("ChangeVersion", in, out, Args(in, out, v));
         })},
        {"IsDocumentProtected", Ptr<decltype(&::IsDocumentProtected)>(
                                    [](const char* pdf) { return F().Number("IsDocumentProtected", Args(pdf)); })},
        {"IsDocumentSigned",
         Ptr<decltype(&::IsDocumentSigned)>([](const char* pdf) { return F().Number("IsDocumentSigned", Args(pdf)); })},
        {"GetSignaturesCount", Ptr<decltype(&::GetSignaturesCount)>([](const char* pdf, const char* pw) {
             return F().Number("GetSignaturesCount", Args(pdf, pw));
         })},
        {"IsSignatureValid",
         Ptr<decltype(&::IsSignatureValid)>([](const char* pdf, int n, const char* pw, const char* key) {
             return F().Number("IsSignatureValid", Args(pdf, n, pw, key));
         })},
        {"GetSignatureDate",
         Ptr<decltype(&::GetSignatureDate)>([](const char* pdf, int n, const char* pw, const char* key) {
             return F().Text("GetSignatureDate", Args(pdf, n, pw, key));
         })},
        {"GetSignatureChecksum",
         Ptr<decltype(&::GetSignatureChecksum)>([](const char* pdf, int n, const char* pw, const char* key) {
             return F().Text("GetSignatureChecksum", Args(pdf, n, pw, key));
         })},
        {"GetSignatureBiodata",
         Ptr<decltype(&::GetSignatureBiodata)>([](const char* pdf, int n, const char* pw, const char* key) {
             return F().Text("GetSignatureBiodata", Args(pdf, n, pw, key));
         })},
        {"EncryptSignatureFile", Ptr<decltype(&::EncryptSignatureFile)>([](const char* ink, const char* key) {
             return F().Text("EncryptSignatureFile", Args(ink, key));
         })},
        {"DecryptSignatureFile", Ptr<decltype(&::DecryptSignatureFile)>([](const char* record, const char* key) {
             return F().Text("DecryptSignatureFile", Args(record, key));
         })},
        {"SetWarningHandler", Ptr<decltype(&::SetWarningHandler)>([](VarnodocWarningHandler handler) {
             // A handler pointer cannot be shown as text, so only whether one is set is recorded;
             // Number's result is dropped because this export returns nothing.
             F().Number("SetWarningHandler", {handler ? "handler" : "(null)"});
         })},
    };
    return exports;
}

}  // namespace

FakeSigningLibrary::FakeSigningLibrary()
{
    g_current = this;
}

FakeSigningLibrary::~FakeSigningLibrary()
{
    // Only the live fake clears the pointer, so destroying an older fake leaves a newer one
    // current.
    if (g_current == this) g_current = nullptr;
}

FakeSigningLibrary& FakeSigningLibrary::Current()
{
    if (!g_current) throw std::logic_error("no fake signing library is live");
    return *g_current;
}

QStringList FakeSigningLibrary::CallNames() const
{
    QStringList names;
    for (const FakeCall& call : calls) names << call.name;
    return names;
}

bool FakeSigningLibrary::LoadModule()
{
    ++loadAttempts;
    // Every attempt is counted, failed ones too, so a test can see whether loading was retried.
    return !libraryMissing;
}

QFunctionPointer FakeSigningLibrary::ResolveExport(const char* name)
{
    const QString export_ = QString::fromUtf8(name);
    // missing is checked before the table, so a name listed there resolves to null even though the
    // table has it.
    if (missing.contains(export_)) return nullptr;
    const auto found = Exports().find(export_);
    return found == Exports().end() ? nullptr : found->second;
}

void FakeSigningLibrary::Record(const QString& name, const QStringList& args)
{
    calls.push_back({name, args});
    // onCall sees the call already stored in calls, and it runs before any throw, so a hook also
    // observes calls that are made to fail.
    if (onCall) onCall(calls.back());
    // The throw comes after recording, so a failed call still shows up in calls and CallNames.
    if (throwing.contains(name)) throw std::runtime_error(name.toStdString() + " threw");
}

int FakeSigningLibrary::Rewrite(const QString& name, const char* input, const char* output, QStringList args)
{
    Record(name, args);
    const auto found = results.find(name);
    // Rewriting exports default to 1, and only a nonzero result writes an output file.
    const int result = found == results.end() ? 1 : found->second;
    if (result != 0 && !noOutput.contains(name)) {
        QFile in(QString::fromUtf8(input));
        QFile out(QString::fromUtf8(output));
        // If either file cannot be opened, the call reports 0 even when a nonzero result was set,
        // so an unreadable input looks like a failed edit.
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return 0;
        out.write(in.readAll());
        // The trailing line makes every rewrite that succeeds differ from its input; e.g.
        // "%PDF-1.4 x\n" through InsertText becomes "%PDF-1.4 x\n% InsertText\n".
        out.write("% " + name.toUtf8() + "\n");
    }
    return result;
}

int FakeSigningLibrary::Number(const QString& name, QStringList args)
{
    Record(name, args);
    const auto found = results.find(name);
    // Exports that are not rewrites default to 0.
    return found == results.end() ? 0 : found->second;
}

const char* FakeSigningLibrary::Text(const QString& name, QStringList args)
{
    Record(name, args);
    const auto found = texts.find(name);
    // A null QString stored in texts comes back as a null pointer, so a test can exercise the
    // caller's handling of null.
    if (found != texts.end() && found->second.isNull()) return nullptr;
    // The bytes are kept in m_lastText, so the pointer stays valid until the next Text call on
    // this fake overwrites them; a name with no entry yields an empty string, not null.
    m_lastText = found == texts.end() ? QByteArray("") : found->second.toUtf8();
    return m_lastText.constData();
}

FakeSigningLibrary& UseFakeLibrary(CQuorvixDocument& document)
{
    auto fake = std::make_unique<FakeSigningLibrary>();
    FakeSigningLibrary& ref = *fake;
    // The document now owns the fake, so the returned reference is valid only while the document
    // keeps this library.
    document.SetSigningLibrary(std::move(fake));
    return ref;
}

EditOutcome SignWithFake(CQuorvixDocument& document)
{
    DocumentEdit edit;
    edit.m_kind = EditKind::Signature;
    edit.m_write = [](CSigningLibrary& library, const QString& in, const QString& out) {
        // The fake never interprets the ink string or the key; it only records them as text along
        // with the page and record numbers.
        return library.InsertInk(in, out, 1, 1, "x10y10l0x40y20l0c0n2l0", quorvix::kDocumentAuthor, "header", "");
    };
    return document.Apply(edit);
}
