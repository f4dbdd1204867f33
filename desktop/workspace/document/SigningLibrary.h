#pragma once
// The desktop program's binding to the signing library. The library is not
// linked: it is loaded when a command first needs it, and each export is
// looked up by name at the moment a step is about to call it. Every call
// follows one discipline: a missing library or export skips the step
// silently (the result is empty), the result is preset, anything the call
// throws leaves the preset standing, and a text result is copied before
// anything else can reach the library, whose result texts last only until
// its next call.
//
// The real module (CVarnodocLibrary) and the recording fake of the tests
// differ only in how the module is loaded and how an export is found.
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// Empty when the library or the export is missing, else what the export
// returned (its preset when it threw).
using SigningInt = std::optional<int>;
// Text results come back copied; a null text stays null (QString()).
using SigningText = std::optional<QString>;

// How the library's opening of a signature file came out.
enum class SignatureFileOutcome {
    Opened,            // the text is the signature's ink text (empty: none)
    Failed,            // the call gave no text at all
    CannotLoadKey,     // the key file cannot be read
    KeyNotPrivate,     // a public key cannot open a record
    KeyNotValid,       // the key gives no cipher
    CannotDecrypt,     // the record does not open with this key
    ChecksumNotValid,  // the record opens, but its tag does not match the text
};
struct OpenedSignatureFile {
    SignatureFileOutcome outcome = SignatureFileOutcome::Failed;
    QString inkText;  // with Opened only
};

// How one signature record of a document read with the key at hand.
enum class SignatureRecordOutcome {
    Opened,         // the record opened to its fields; valid says whether they are unchanged
    CannotLoadKey,  // the key file cannot be read (none beside the program, or a broken one)
    KeyNotPrivate,  // a public key cannot open a record
    KeyNotValid,    // the key gives no cipher
    Undecoded,      // the record does not open to its fields with this key (another key pair sealed it)
};
// The three queries' answers for one record; each is empty when its export
// is missing. With an outcome other than Opened, date and security hold no
// field of the record (an outcome text or undecoded bytes), never to be shown.
struct SignatureRecordReading {
    SignatureRecordOutcome outcome = SignatureRecordOutcome::Opened;
    SigningText date;
    SigningText security;
    SigningInt valid;
};

class CSigningLibrary {
public:
    CSigningLibrary() = default;
    CSigningLibrary(const CSigningLibrary&) = delete;
    CSigningLibrary& operator=(const CSigningLibrary&) = delete;
    virtual ~CSigningLibrary();

    // Loads the module when it is not loaded yet; true when it is loaded.
    // A failed load is not remembered, so the next command tries again.
    bool LoadSigningLibrary();
    bool IsLoaded() const { return m_bLoaded; }
    // Reads the module into memory on a worker, so that the first command
    // that needs it does not wait for the loader; LoadSigningLibrary then
    // finds it there. Says nothing of a module that is missing or cannot be
    // loaded: the command that needs it does, as always. Nothing of this
    // object is touched off the calling thread.
    virtual void LoadAhead() {}
    // True while a LoadAhead is still under way.
    virtual bool IsLoadingAhead() const { return false; }

    // Where the warnings go that the library raises while an export works
    // (its own texts, such as an error of its PDF kit). Without a sink they
    // go to standard error.
    using WarningSink = std::function<void(const QString& text)>;
    void SetWarningSink(WarningSink sink) { m_warningSink = std::move(sink); }

    // The exports as the desktop program calls them; colours are COLORREF
    // values, positions millimetres unless said otherwise.
    SigningInt InsertText(const QString& input, const QString& output, int left, int top, int right, int bottom,
                          const QString& fontName, int pointSize, int bold, int italic, uint32_t color, int page,
                          const QString& text, const QString& author);
    SigningInt InsertImage(const QString& input, const QString& output, const QString& picture, int gifMask, int left,
                           int top, int width, int height, int page, const QString& author);
    SigningInt InsertInk(const QString& input, const QString& output, int page, int recordFlag, const QString& inkText,
                         const QString& author, const QString& header, const QString& keyFile);
    SigningInt IsDocumentProtected(const QString& pdf);
    // The library keeps at most this many bytes (UTF-8) of a master
    // password and refuses a longer one.
    static constexpr int kMaxPasswordBytes = 127;
    SigningInt ProtectDocument(const QString& input, const QString& output, const QString& masterPassword);
    SigningInt RemoveDocumentProtection(const QString& input, const QString& output, const QString& password);
    SigningInt GetSignaturesCount(const QString& pdf, const QString& password);
    SigningInt IsSignatureValid(const QString& pdf, int record, const QString& password, const QString& keyFile);
    // Preset "" (an empty, non-null text).
    SigningText GetSignatureDate(const QString& pdf, int record, const QString& password, const QString& keyFile);
    SigningText GetSignatureChecksum(const QString& pdf, int record, const QString& password, const QString& keyFile);
    // Preset null: failure comes back as a null or an empty text.
    SigningText EncryptSignatureFile(const QString& inkText, const QString& keyFile);
    SigningText DecryptSignatureFile(const QString& record, const QString& keyFile);
    // GetSignatureDate, GetSignatureChecksum and IsSignatureValid for one
    // record, with what their answers mean told apart here, where the
    // library's texts and the record's shape are known.
    SignatureRecordReading ReadSignatureRecord(const QString& pdf, int record, const QString& password,
                                               const QString& keyFile);
    // DecryptSignatureFile with its outcome told apart here, where the
    // library's texts are known; empty as the export's result is.
    std::optional<OpenedSignatureFile> OpenSignatureFile(const QString& record, const QString& keyFile);

protected:
    // Loads the module; false when it is absent or cannot be loaded.
    virtual bool LoadModule() = 0;
    // The export of that exact name in the loaded module, or null.
    virtual QFunctionPointer ResolveExport(const char* name) = 0;
    // Runs right after a successful load.
    virtual void OnLoaded() {}
    // Hands a warning of the library to the sink.
    void Warn(const QString& text) const;

    // Looks an export up, loading the module first when needed; null when
    // either is missing.
    template <class Fn>
    Fn Find(const char* name)
    {
        if (!LoadSigningLibrary()) return nullptr;
        return reinterpret_cast<Fn>(ResolveExport(name));
    }

private:
    bool m_bLoaded = false;
    WarningSink m_warningSink;
};
