#pragma once
// The files that carry the open document: the working copy the page view
// shows and the output copy the signing library writes an edit into. Both
// lie in the process's private temporary folder and keep their names for the
// life of the view. Whatever replaces a file writes a new one beside it and
// renames it over the old, so a failed copy leaves the old file as it was.
// Neither copy is ever written in place: the working copy, the output copy
// of the last edit and the undo history's snapshots are hard links of one
// another, and would change together.
#include "FileBytes.h"
#include "FileReplace.h"
#include "SigningLibrary.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace quorvix {

// Copies source over target through a new file in target's folder and a
// rename; false (and target untouched) when anything fails.
bool CopyFileReplacing(const QString& source, const QString& target, Keep keep = Keep::Durable);
// Makes target a second name of source's file, by a hard link beside target
// renamed over it, or (where the file system refuses a link) by a private
// copy. Both names then share the bytes, which holds only because no file
// here is written in place; false (and target untouched) on failure.
bool LinkFileReplacing(const QString& source, const QString& target);
// A private copy of a file from outside, opened already by OpenRegularFile
// (so only a regular file of at most maxBytes), read from its start; a file
// that grows past maxBytes meanwhile is refused, with the reason in error.
bool CopyOpenFileReplacing(FileDescriptor fd, const QString& target, qint64 maxBytes,
                           OutsideFileError* error = nullptr);

}  // namespace quorvix

class CDocumentFiles {
public:
    // How one edit of the working copy ended.
    enum class EditResult {
        Skipped,  // the library or the export is missing: nothing was called
        Failed,   // the export returned 0 (or threw); the working copy is as it was
        Applied,  // the output copy replaced the working copy
    };
    // Calls one export with the working copy as input and the output copy as
    // output.
    using EditCall = std::function<SigningInt(const QString& input, const QString& output)>;

    // Names both copies in folder (the private temporary folder when empty)
    // from the local time given: "tp%d%m%H%M%S.pdf" and "ip%d%m%H%M%S.pdf".
    explicit CDocumentFiles(const QDateTime& now = QDateTime::currentDateTime(), const QString& folder = {});
    ~CDocumentFiles();
    CDocumentFiles(const CDocumentFiles&) = delete;
    CDocumentFiles& operator=(const CDocumentFiles&) = delete;

    const QString& GetWorkingCopy() const
    {
        Settle();
        return m_strWorkingCopy;
    }
    const QString& GetOutputCopy() const
    {
        Settle();
        return m_strOutputCopy;
    }

    bool HasWorkingCopy() const;
    // The working copy takes the bytes of source (an undo or redo snapshot,
    // a rewritten output) as a second name of its file; false leaves it as
    // it was.
    bool ReplaceWorkingCopy(const QString& source);
    // Looks at a document to open, through a name of the file that was
    // opened for it; false refuses it.
    using DocumentCheck = std::function<bool(const QString& opened)>;
    // Opening the document the user chose, which may be anything, goes in
    // two steps, so a large document can be on screen before its bytes are
    // copied. BeginOpening opens the file once, as a regular file of at most
    // maxBytes, and lets check read it through that descriptor (a rename of
    // the name meanwhile changes nothing); a refused document leaves no file
    // behind and the working copy as it was. FinishOpening copies the bytes
    // of that same open file over the working copy; true as well when no
    // opening waits. Every other call here finishes a waiting opening first,
    // so none of them sees the working copy without the opened document.
    bool BeginOpening(const QString& path, qint64 maxBytes, quorvix::OutsideFileError* error,
                      const DocumentCheck& check = {});
    // The same for a file opened and checked already.
    void BeginOpening(quorvix::FileDescriptor opened, qint64 maxBytes);
    // A failure (the working copy then as it was) is told once, here, also
    // when another call finished the opening.
    bool FinishOpening(quorvix::OutsideFileError* error = nullptr);
    bool IsOpeningWaiting() const { return m_opening.IsOpen(); }
    // Finishes a waiting opening, keeping a failure for FinishOpening to tell.
    void SettleOpening() const;
    // Runs once an opening's bytes are in the working copy (false: they
    // could not be copied).
    void SetOpeningFinished(std::function<void(bool copied)> finished) { m_openingFinished = std::move(finished); }
    // The working copy's name while its bytes may still be on their way
    // (the view names the file before it reads it from there).
    const QString& GetWorkingCopyName() const { return m_strWorkingCopy; }
    // The protection cycles start from a copy of the working copy.
    bool CopyWorkingToOutput();
    // Writes the working copy to the file the user chose.
    bool SaveWorkingCopyAs(const QString& target) const;
    void DeleteOutputCopy();
    void DeleteWorkingCopy();

    // One edit: the output copy goes, the export writes it from the working
    // copy, and a non-zero result makes it the working copy, while the
    // output copy stays: after an applied edit both are names of one file.
    EditResult RunEdit(const EditCall& call);

    // The protection file's name, beside the copies.
    static const QString kProtectionFileName;
    // One protection: the working copy goes to the output copy, the export
    // writes the protection file from it, and only a non-zero result seals
    // the protection file and takes it over the output copy, which then
    // replaces the working copy. Applied only when all of that went through;
    // after it both copies hold the sealed document. The protection file is
    // gone on every way out.
    EditResult RunProtection(const EditCall& call);

private:
    // A waiting opening's bytes go into the working copy before anything
    // else reads or writes the copies; reading a name counts too, hence const.
    void Settle() const
    {
        if (m_opening.IsOpen()) SettleOpening();
    }

    QString m_strWorkingCopy;
    QString m_strOutputCopy;
    QString m_strProtectionCopy;
    // The document begun and not yet copied, and the bound its copy keeps.
    mutable quorvix::FileDescriptor m_opening;
    qint64 m_openingMaxBytes = 0;
    mutable bool m_bOpeningFailed = false;
    std::function<void(bool)> m_openingFinished;
};
