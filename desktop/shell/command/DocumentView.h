#pragma once
// What the main frame asks of the document view. The frame holds the view as
// its client, offers it every command first and hands it the language, the
// document named on the command line and the close of the program.
#include "CmdTarget.h"

#include <QString>

class QWidget;

class IDocumentView : public CCmdTarget {
public:
    // The view's window, which the frame makes its central widget.
    virtual QWidget* GetWidget() = 0;
    // Called once the frame has laid itself out.
    virtual void OnInitialUpdate() {}

    // Copies the file onto the working copy and shows it; the named file is
    // never changed.
    virtual void OpenDocument(const QString& path) = 0;
    // Asked when unsaved work would be lost (the program closes, another
    // document opens) and the user said Yes; false when the user cancelled
    // or saving failed.
    virtual bool SaveOnClose() = 0;

    // Whether closing must ask before the changes are lost.
    virtual bool IsModified() const = 0;
    // Work in the tool windows not in the document yet: strokes, typed text,
    // a chosen picture.
    virtual bool HasPendingContent() const = 0;
    // Edits not yet saved: applied ones, or work still in the tool windows.
    bool HasUnsavedWork() const { return IsModified() || HasPendingContent(); }
    // Before the question about the whole document: work in a tool window
    // that has a question of its own (a signature, a picture) is asked about
    // with it; Yes writes it into the document, No lets it go. False when
    // the user cancelled or what Yes was to write could not be written.
    virtual bool SettleToolWork() { return true; }
    // Asks question (Yes, No, Cancel) before unsaved work would be lost, by
    // closing the program, opening another document or ending the session,
    // once the tool windows have asked their own (SettleToolWork): Yes saves
    // (SaveOnClose), No lets the work go. True when the caller may go on;
    // false after Cancel or a save that did not happen, which leaves
    // everything else as it was. Without unsaved work nothing is asked.
    bool SaveModified(QWidget* parent, const QString& question);

    virtual QString GetWorkingCopyPath() const = 0;
    virtual void DeleteOutputCopy() = 0;

    // The window moved or was maximized: the overlays follow once it settles.
    virtual void ArmOverlayTimer() {}
    // Stops the page view's own processing before the window goes.
    virtual void StopWinProc() {}

    // The pad's latest line (possibly empty, which changes nothing): the view
    // hands it to its signature window while that window is visible, and
    // drops it otherwise.
    virtual void OnDeviceText(const QString& text) = 0;
};
