#pragma once
// What every tool window over the page offers the controller that owns them
// (ToolController.h): letting the content it shows go, the edit that writes
// that content into the document, its settings, and the window itself to
// show, hide and place. The content itself lies in the controller's models
// (ToolContent.h).
#include "PageMillimetres.h"
#include "QuorvixDocument.h"
#include "SignatureWriter.h"
#include "ViewSettings.h"

#include <optional>
#include <utility>

class QWidget;

// The tool windows, in the order a tool settles the other windows and Cancel
// closes them.
enum class ToolWindow { Ink, Text, Signature, Picture };
inline constexpr ToolWindow kToolWindows[] = {ToolWindow::Ink, ToolWindow::Text, ToolWindow::Signature,
                                              ToolWindow::Picture};

// Where an edit of a tool window's content goes and how it looks there.
struct ToolEditPlace {
    int page = 1;               // counted from 1
    quorvix::MmRect rect;       // the window's rectangle, millimetres from the page's top left corner
    float zoom = 1.0f;          // the page view's zoom the window is sized at
    quorvix::FontSetting font;  // the font and colour of inserted text
    // What a signature needs beside its ink: its lines, key file and time stamp.
    quorvix::SignatureSigning signing;
};

// What a window makes of its content for the document: the edit, or none
// (nothing to write, or it could not be made), and then whether the window
// has told the user why already.
struct ToolEdit {
    ToolEdit(DocumentEdit made) : edit(std::move(made)) {}
    ToolEdit(std::nullopt_t) {}
    // No edit, and the user has been told why.
    static ToolEdit Told()
    {
        ToolEdit none(std::nullopt);
        none.told = true;
        return none;
    }

    std::optional<DocumentEdit> edit;
    bool told = false;
};

class IToolWindow {
public:
    virtual ~IToolWindow() = default;

    // The window, to show, hide and place over the page.
    virtual QWidget& Widget() = 0;
    // Lets the content go (a picture still being read too); the window keeps
    // its place and visibility.
    virtual void EmptyContent() = 0;
    // The edit that writes the content into the document at place; none
    // when there is nothing to write or it cannot be made.
    virtual ToolEdit MakeEdit(const ToolEditPlace& place) = 0;
    // Takes the settings the view last read, after the settings dialog's OK.
    virtual void ReloadSettings(const quorvix::ViewSettings& /*settings*/) {}
};

// Moves a tool window to 0, 0 with size 1 x 1: out of sight, not hidden.
void ParkToolWindow(QWidget& window);
