#pragma once
// The open document without a widget: the file the user opened, the working
// copy the page view shows and the output copy the signing library writes,
// the undo history of the working copy, the signing library itself, and the
// flags the commands ask. Every edit of the document goes through Apply, so
// the protection guard, the copies, the snapshot and the flags are settled
// in one place; the view asks the document and shows what it holds.
#include "DocHistory.h"
#include "DocumentFiles.h"
#include "SigningLibrary.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace pageview {
class PageDocument;
}

// What the document has to tell the user goes through whoever shows it, so
// the document needs no window and tests can answer it.
class IDocumentMessages {
public:
    virtual ~IDocumentMessages() = default;
    // Shows the message text of the interface language under key, with the
    // buttons and icon of flags (win::MB_*); returns the button pressed.
    virtual int ShowDocumentMessage(const QString& key, unsigned flags) = 0;
    // Shows a warning the signing library raised while it worked, in its own
    // words (never translated).
    virtual void ShowLibraryWarning(const QString& text) = 0;
};

// Looks at a document copied in for opening: None lets it replace the
// working copy.
using DocumentCheck = std::function<quorvix::OutsideFileError(const QString& path)>;

// The edits the view makes; each kind records its own way (Apply).
enum class EditKind { Ink, Text, Picture, Signature };

// How an edit ended.
enum class EditOutcome {
    NoLibrary,  // the signing library cannot be loaded: nothing happened, nothing was shown
    Refused,    // the working copy is protected: the user was told, nothing was written
    Skipped,    // the export is missing: nothing was written
    Failed,     // the export returned 0 or threw: the working copy is as it was
    Applied,    // the output copy replaced the working copy
};

// Calls one export with the working copy as input and the output copy as
// output.
using EditWrite = std::function<SigningInt(CSigningLibrary& library, const QString& input, const QString& output)>;
// One more write of the same edit, through the same copies: the output copy
// goes, the write fills it, and a non-zero result replaces the working copy.
// true when the write went in, so the edit can say what is missing.
using EditStage = std::function<bool(const EditWrite& write)>;

struct DocumentEdit {
    EditKind m_kind = EditKind::Text;
    // The write whose result decides the edit.
    EditWrite m_write;
    // Runs once the document has taken the edit and before anything is
    // written: a signature takes its time stamp here, never for a document
    // that refuses it.
    std::function<void()> m_prepare;
    // Runs once m_write went in, for further writes of the same edit (the
    // lines under a signature); what they return changes nothing of the
    // outcome.
    std::function<void(const EditStage& stage)> m_writeMore;
};

class CQuorvixDocument {
public:
    // The message under this key refuses an edit of a protected document.
    static const QString kProtectedMessage;
    // The message under this key follows an edit the library could not
    // write: the document is as it was.
    static const QString kNotWrittenMessage;

    // folder: where the copies and the snapshots lie; empty means the
    // process's private temporary folder.
    explicit CQuorvixDocument(IDocumentMessages& messages, const QString& folder = {});
    CQuorvixDocument(const CQuorvixDocument&) = delete;
    CQuorvixDocument& operator=(const CQuorvixDocument&) = delete;

    // --- the files ---
    // The document the user opened; "" until one is opened, never cleared.
    const QString& GetOriginalPath() const { return m_strOriginalPath; }
    const QString& GetWorkingCopy() const { return m_files.GetWorkingCopy(); }
    // Its name alone, without waiting for an opening's bytes.
    const QString& GetWorkingCopyName() const { return m_files.GetWorkingCopyName(); }
    const QString& GetOutputCopy() const { return m_files.GetOutputCopy(); }
    bool HasWorkingCopy() const { return m_files.HasWorkingCopy(); }
    // Writes the working copy to the file the user chose; no flag changes.
    bool SaveWorkingCopyAs(const QString& target) const { return m_files.SaveWorkingCopyAs(target); }
    void DeleteOutputCopy() { m_files.DeleteOutputCopy(); }

    // --- handing the document over ---
    // A copy of the working copy for a program outside the system, under the
    // opened document's name in a new private folder below the hand-over
    // root (HandOverCopy.h); "" when none can be made.
    QString MakeHandOverCopy() const;
    // Where hand-over copies go; empty (the default) means the user's cache
    // folder.
    void SetHandOverRoot(const QString& root) { m_strHandOverRoot = root; }

    // --- opening ---
    // When an opened file's bytes reach the working copy: at once, or once
    // the view has shown the document, so a large one is on screen sooner.
    // Then FinishOpening copies them; anything that uses the copies or the
    // history before brings them first.
    enum class OpeningCopy { Now, AfterShowing };
    // Both copy the file onto the working copy and start a new history with
    // it; false when it cannot be read or copied, which changes nothing.
    // Open (the File Open command) starts the document afresh: every flag
    // goes. OpenByName (the command line) clears only the text flag.
    bool Open(const QString& path, OpeningCopy copy = OpeningCopy::Now);
    bool OpenByName(const QString& path, OpeningCopy copy = OpeningCopy::Now);
    // False, once, when the bytes of a document already shown could not be
    // copied: the document is closed then (no working copy, no history;
    // GetOpenError tells why). True when they are in, or nothing waited.
    bool FinishOpening();
    bool IsOpeningWaiting() const { return m_files.IsOpeningWaiting(); }
    // Why the last Open or OpenByName refused its file (None after one that
    // opened). Only a regular file the page view can hold and show (a PDF
    // document, not locked, with a page to show) is opened; a refused one
    // changes nothing and leaves no file behind.
    // Why the last document did not open (TooLarge: more than the page view
    // can hold); None when it did.
    quorvix::OutsideFileError GetOpenError() const { return m_openError; }
    // The check of a document to open: the page view's own by default.
    // Tests whose documents are stand-in bytes accept them all.
    void SetDocumentCheck(DocumentCheck check)
    {
        m_check = std::move(check);
        m_bOwnCheck = false;
    }
    // The page view's check reads the document it accepts: the last Open or
    // OpenByName that went through keeps that reading for the view to show,
    // so the file is not read a second time. It reads the file that was
    // opened and checked (through a name of its own, so it keeps reading
    // what was checked whatever is renamed later) and is handed out once;
    // null after an opening that failed, once taken, or when another check
    // decided.
    std::shared_ptr<pageview::PageDocument> TakeOpenedDocument() { return std::exchange(m_opened, nullptr); }

    // --- undo and redo ---
    // The snapshot goes back over the working copy; true when it did (the
    // page view must show it again). The signed and protected flags come
    // back as they were with that snapshot, and the document counts as
    // modified exactly when that snapshot is not what was saved last.
    bool Undo();
    bool Redo();
    // Walks the history back as far as it goes: the document as it was
    // opened, as far as the kept snapshots reach (opening starts a new
    // history, so never another document). True when the working copy went
    // back; the history moves only once it has.
    bool UndoToOldest();
    // What can be undone and redone, as the snapshots stand.
    const CDocHistory& History() const
    {
        m_files.SettleOpening();
        return m_history;
    }

    // --- flags ---
    // Modified: the working copy differs from what was saved last (or, for
    // a document opened afresh, from the file as opened): an edit or a
    // protection put on or taken off makes it so, and an undo or redo back
    // to the saved state undoes it. Signed: the working copy as it is now
    // holds a signature put in since the document was opened (an undone
    // signature is not). Text extracted: the Select tool has the page
    // text. Apply, Protect and Unprotect set them; the setters are for the
    // commands that own the rest (saving, the Select tool).
    bool IsModified() const { return !m_savedVersion || *m_savedVersion != m_nVersion; }
    bool IsSigned() const { return m_bSigned; }
    bool IsTextExtracted() const { return m_bTextExtracted; }
    // false: the working copy as it is now was saved. true: it differs from
    // what was saved whatever the history brings back, until the next save.
    void SetModified(bool bModified);
    void SetTextExtracted(bool bTextExtracted) { m_bTextExtracted = bTextExtracted; }
    // Protected: the working copy as it is now went through protection,
    // with a password or sealed without one, or the library finds it
    // protected. It follows the working copy: Unprotect, an edit, an undo or
    // a redo and opening another document leave it to what the working copy
    // then is.
    bool IsProtected();

    // --- the signing library ---
    // Loads it when it is not loaded yet; false while it cannot be (the next
    // command tries again).
    bool LoadSigningLibrary();
    // Starts reading the library into memory off the GUI thread, once a
    // document is on screen, so the first edit does not wait for the
    // loader; silent whatever becomes of it (CSigningLibrary::LoadAhead).
    void LoadSigningLibraryAhead() { SigningLibrary().LoadAhead(); }
    // The library from the program folder, made on first use; every export
    // call goes through it, under the call discipline of CSigningLibrary.
    CSigningLibrary& SigningLibrary();
    // Tests put a fake library in here.
    void SetSigningLibrary(std::unique_ptr<CSigningLibrary> library);

    // --- the one edit path ---
    // Loads the library, refuses a protected working copy with a message,
    // prepares the edit, deletes the output copy, writes it from the working
    // copy and copies it back on success, then records the edit as its kind
    // says: an applied edit takes one snapshot and marks the document
    // modified (a signature also signed, a text makes the page text stale);
    // a picture keeps its snapshot even without its export; a failed edit
    // records nothing, so the user can try again, and is told it failed.
    EditOutcome Apply(const DocumentEdit& edit);

    // --- protection ---
    // IsDocumentProtected on the working copy; empty when the library or the
    // export is missing.
    SigningInt IsWorkingCopyProtected();
    // Protects the working copy with the password ("" seals the document
    // without encrypting it): the protection file is written from a copy of
    // the working copy and, only when the export succeeded, becomes the
    // output copy, is sealed and replaces the working copy; the document
    // counts as protected only then, and the protection is one step of the
    // history. Skipped: the export is missing.
    EditOutcome Protect(const QString& password);
    // Writes the working copy without protection through the edit path's
    // copies, as one step of the history; a failed call (a wrong password)
    // leaves the working copy as it was.
    EditOutcome Unprotect(const QString& password);

private:
    // False after telling the user when the working copy is protected; true
    // when it is not, or when the library cannot say.
    bool PassProtectionGuard();
    // A new document in the working copy, with a history of its own;
    // afresh: its first state is unsigned whatever the flag says now.
    bool Load(const QString& path, OpeningCopy copy, bool afresh);
    // The opened bytes reached the working copy, or could not.
    void OpeningFinished(bool copied);
    // The working copy changed: its content is one no snapshot holds yet.
    void TakeNewVersion() { m_nVersion = ++m_nLastVersion; }
    // The working copy as it is now becomes the newest state of the history,
    // with the flags that follow it.
    void PushSnapshot();
    // The flags that follow the working copy, from the state it went back to.
    void TakeSnapshotState();

    IDocumentMessages& m_messages;
    DocumentCheck m_check;
    bool m_bOwnCheck = true;  // the page view's check: a reading ahead made by it counts
    bool m_bOpeningShown = false;
    bool m_bOpeningAfresh = false;
    std::shared_ptr<pageview::PageDocument> m_opened;
    QString m_strOriginalPath;
    QString m_strHandOverRoot;
    // The content of the working copy, and the one saved last; none when
    // what was saved is not known to be any state of this document.
    std::uint64_t m_nVersion = 0;
    std::uint64_t m_nLastVersion = 0;
    std::optional<std::uint64_t> m_savedVersion = 0;
    bool m_bSigned = false;
    // Known from this program's own protection or unprotection of the
    // working copy as it is; empty when the library is to be asked.
    std::optional<bool> m_protection;
    bool m_bTextExtracted = false;
    CDocumentFiles m_files;
    quorvix::OutsideFileError m_openError = quorvix::OutsideFileError::None;
    CDocHistory m_history;
    std::unique_ptr<CSigningLibrary> m_pSigningLibrary;
};
