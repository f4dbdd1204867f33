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
#include "SigningLibrary.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace quorvix {

// How far a replaced file must be safe: a file the user keeps reaches the
// disk before it replaces the old one; the private copies of this process
// do not wait for the disk, since a crash takes them with it anyway.
enum class Keep { Durable, Private };

// Copies source over target through a new file in target's folder and a
// rename; false (and target untouched) when anything fails.
bool CopyFileReplacing(const QString& source, const QString& target, Keep keep = Keep::Durable);
// Makes target a second name of source's file, by a hard link beside target
// renamed over it, or (where the file system refuses a link) by a private
// copy. Both names then share the bytes, which holds only because no file
// here is written in place; false (and target untouched) on failure.
bool LinkFileReplacing(const QString& source, const QString& target);
// A private copy of a file from outside: only a regular file of at most
// maxBytes is copied; anything else (a FIFO, a device, a folder) is refused
// at once, with the reason in error.
bool CopyOutsideFileReplacing(const QString& source, const QString& target, qint64 maxBytes,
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

    const QString& GetWorkingCopy() const { return m_strWorkingCopy; }
    const QString& GetOutputCopy() const { return m_strOutputCopy; }

    bool HasWorkingCopy() const;
    // The working copy takes the bytes of source (an undo or redo snapshot,
    // a rewritten output) as a second name of its file; false leaves it as
    // it was.
    bool ReplaceWorkingCopy(const QString& source);
    // Looks at a document copied in for opening; false refuses it.
    using DocumentCheck = std::function<bool(const QString& copied)>;
    // The same for the document the user opens, which may be anything: only
    // a regular file of at most maxBytes replaces the working copy, and only
    // once check accepts the copy made of it. The copy is checked, not the
    // file, so nothing can change between the check and the opening; a
    // refused document leaves no file behind.
    bool ReplaceWorkingCopyWithDocument(const QString& path, qint64 maxBytes, quorvix::OutsideFileError* error,
                                        const DocumentCheck& check = {});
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
    const QString& GetProtectionCopy() const { return m_strProtectionCopy; }
    // One protection: the working copy goes to the output copy, the export
    // writes the protection file from it, and only a non-zero result seals
    // the protection file and takes it over the output copy, which then
    // replaces the working copy. Applied only when all of that went through;
    // after it both copies hold the sealed document. The protection file is
    // gone on every way out.
    EditResult RunProtection(const EditCall& call);

private:
    QString m_strWorkingCopy;
    QString m_strOutputCopy;
    // Where a document to open is copied and checked before it replaces
    // the working copy.
    QString m_strOpeningCopy;
    QString m_strProtectionCopy;
};
