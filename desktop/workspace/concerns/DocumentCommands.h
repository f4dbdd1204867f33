#pragma once
// The document the view shows: opening it into the working copy, saving the
// working copy, undo and redo; the document itself keeps the files, the
// history, the signing library and the flags.
#include "ConcernTarget.h"

#include <QString>

#include <span>
#include <utility>

class CProtectionCommands;

class CDocumentCommands : public CConcernTarget {
public:
    CDocumentCommands(const ConcernParts& parts, CProtectionCommands& protection);

    // Copies the file onto the working copy and shows it, after the closing
    // question about the work on the document before; the named file is
    // never changed.
    void OpenDocument(const QString& path);
    // The save on close: asked where to, then what the tool windows hold
    // and the working copy saved there; false when the user cancelled or
    // the save failed.
    bool SaveOnClose();
    // The document shown was opened from its reading, and its working copy
    // follows its first paint (FinishOpening): true once, for the paint
    // that sees to it.
    bool TakeOpeningToFinish() { return std::exchange(m_bOpeningToFinish, false); }
    // Brings the opened document's bytes into the working copy once it is
    // shown; closes it with the reason when they cannot be copied.
    void FinishOpening();

private:
    static std::span<const CmdMapEntry<CDocumentCommands>> CommandMap();

    void OnFileOpen();
    void OnFileSaveAsPdf();
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI& cmdUI);
    void OnUpdateEditRedo(CCmdUI& cmdUI);

    // Before another document replaces this one: the closing question
    // (the frame's, in the interface language); false when the user
    // cancelled or the save did not happen.
    bool SaveModifiedBeforeOpening();
    // Shows the working copy of a document just opened, through the reading
    // its check made when there is one; false when it cannot be shown.
    bool ShowOpenedDocument();
    // Tells the user why a file named as a document was not opened, where
    // the reason is one the user cannot see for themselves.
    void ShowOpenRefusal(const QString& path);
    // Both saves, Save as PDF and the save on close, go the same way: the
    // pending ink and text into the document, the protection offer, then the
    // working copy copied to the file the user chose; a failed copy is told.
    enum class SaveResult { NoWorkingCopy, Saved, Failed };
    SaveResult SaveDocumentAs(const QString& path);

    CProtectionCommands& m_protection;
    bool m_bOpeningToFinish = false;
};
