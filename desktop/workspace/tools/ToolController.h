#pragma once
// The tool windows over the page (ink, text, signature, picture) and the
// tool in force. The controller makes each window on its tool's first use
// and owns it, and it carries the one rule for pending work: what a window
// holds that is not in the document yet is asked about before anything
// would lose or misplace it (another tool, a view tool, a page command,
// another document, the end of the program, a hand-over); Yes writes it on
// the page it was made on, No lets it go, Cancel ends the command. Only the
// tool's Cancel lets it go without a question; the signature window's close
// and Esc, and the picture window's Escape and Enter, only hide the window,
// and what it holds stays work to ask about. The view shows the windows and
// places them over the page. What each window holds lies in a model here
// (ToolContent.h) that the window shows and edits.
#include "ToolContent.h"
#include "ToolWindow.h"

#include <QPoint>
#include <QSize>

#include <array>
#include <memory>
#include <optional>

class CDrawPreview;
class CPicturePreview;
class CSignaturePreview;
class CTextPreview;

// What the controller needs of the window the tool windows lie in: the
// document view, which implements it.
class IToolHost {
public:
    virtual ~IToolHost() = default;
    // The page image window: every tool window is made as its child.
    virtual QWidget& ToolWindowParent() = 0;
    // The page shown, from 0, and the zoom it is shown at.
    virtual int ShownPage() const = 0;
    virtual float ShownZoom() const = 0;
    // The settings as last read: the font of inserted text, whether ink goes
    // in without a question.
    virtual const quorvix::ViewSettings& Settings() const = 0;
    // A window's content went into the document on page (from 0), or its
    // edit was let through: the page is shown again.
    virtual void ShowEditedPage(ToolWindow window, int page) = 0;
    // What a signature written now needs: its lines, the key file, the time
    // stamp and the way a missing line is told.
    virtual quorvix::SignatureSigning Signing() = 0;
};

// Why pending work is asked about: the question, and whether ink may go in
// without one, follow it.
enum class PendingOccasion {
    ToolChange,  // another tool, or Hand, Loupe or Select
    PageMove,    // a page command leaves the page the work lies on
};

class CToolController {
public:
    // The tool modes; 2 is not used.
    enum Mode : int {
        TOOL_INK = -1,  // pen or eraser: the ink window takes the mouse
        TOOL_HAND = 0,
        TOOL_LOUPE = 1,
        TOOL_TEXT = 3,
        TOOL_SIGNATURE = 4,
        TOOL_SELECT = 5,
        TOOL_PICTURE = 6,
    };
    enum class InkMode { Draw, Erase };

    // The windows are children of the host's page image window, so they lie
    // over the page and are clipped by it, and they are owned here alone.
    // Rule: the controller, and with it every window, goes before that
    // parent window (the view holds the controller as a member, and members
    // go before the base class deletes its children), so a window leaves its
    // parent when deleted here and Qt never deletes one.
    CToolController(IToolHost& host, CQuorvixDocument& document, IDocumentMessages& messages);
    ~CToolController();
    CToolController(const CToolController&) = delete;
    CToolController& operator=(const CToolController&) = delete;

    // --- the tool in force ---
    int ToolMode() const { return m_nToolMode; }
    // Pen and Eraser, at 100 %: the other windows settled, then the ink
    // window over a page of pageSize pixels, in draw or erase mode. An ink
    // window keeps its strokes from tool to tool. False when the user
    // answered Cancel: nothing changed.
    bool OpenInk(InkMode mode, QSize pageSize);
    // Text, Signature and Picture: the other windows settled, then the
    // window shown with what it holds, over its rectangle, or parked until
    // one is dragged. False on Cancel.
    bool OpenRectangleTool(ToolWindow window);
    // Hand, Loupe and Select: every window settled, then the tool, no
    // rectangles, the ink window hidden and the text window gone. False on
    // Cancel.
    bool TakeViewTool(int toolMode);
    // Cancel: every window goes without a question, with its rectangle; the
    // hand tool follows when there was one, else the tool stays.
    void CloseAll();
    // Erase All: the ink window's strokes go.
    void EraseInk();

    // --- the windows, null until their tool first opens them ---
    IToolWindow* Window(ToolWindow window) const { return m_windows[Index(window)].get(); }
    CDrawPreview* Ink() const;
    CTextPreview* Text() const;
    CSignaturePreview* Signature() const;
    CPicturePreview* Picture() const;
    bool IsShown(ToolWindow window) const;
    // --- what the windows hold, made or not ---
    const ToolContent& Content(ToolWindow window) const;
    InkContent& InkModel() { return m_ink; }
    const InkContent& InkModel() const { return m_ink; }
    TextContent& TextModel() { return m_text; }
    SignatureContent& SignatureModel() { return m_signature; }
    const SignatureContent& SignatureModel() const { return m_signature; }
    PictureContent& PictureModel() { return m_picture; }
    // The rule for pending work: the window holds content not in the
    // document yet, and has the place it goes to (the ink the page shown, the
    // others their rectangle; content never placed over the page is no work
    // on it).
    bool HasPendingContent(ToolWindow window) const;
    // Any window does.
    bool HasPendingContent() const;

    // --- settling and writing ---
    // Pending content is asked about, as occasion says (ink goes in without a
    // question on a tool change while the settings say so); Yes writes it,
    // No lets it go. The window ends hidden, emptied and parked, except the
    // ink window, which is only hidden unless its ink was let go. False when
    // the user answered Cancel, or Yes could not write the content (the user
    // told why, the window keeps it): the command ends there.
    bool Settle(ToolWindow window, PendingOccasion occasion = PendingOccasion::ToolChange);
    // Every window in turn, but except.
    bool SettleAll(PendingOccasion occasion, std::optional<ToolWindow> except = std::nullopt);
    // The user said Yes to a question about the whole document (saving
    // before another document or the end, or before a hand-over): every
    // window's pending content is written. False, with the user told and the
    // content kept, when one could not be written: the command ends there.
    bool WritePending();
    // A command on the whole document (saving it, handing it over,
    // protecting it, another document, the end of the program), before the
    // document's own question: a signature or picture, shown or hidden, is
    // asked about with its own question, so that Yes is known to write it.
    // Yes writes it under its box, No lets it go; either way the window
    // hides and its box goes. False on Cancel, which keeps it, or when Yes
    // could not write it (the user told, the work kept): the command ends.
    // Ink and text wait for the document's question.
    bool SettleBeforeDocumentCommand();
    // The zoom changes: the ink window's points are page points only at the
    // zoom they were drawn at, so its ink is asked about as for a page move
    // and the window closes (the hand tool follows the pen). False when the
    // user answered Cancel or Yes could not write the ink: the zoom stays.
    bool LeaveZoom();
    // Writes a window's content into the document through its one edit
    // path, a hidden text or signature window's only when evenHidden; the
    // window is then emptied and parked (the ink window closes, and the hand
    // tool follows).
    // True when nothing is left in the window; false when the document
    // refused the content or could not take it, and the window keeps it.
    bool Apply(ToolWindow window, bool evenHidden = false);
    // After the settings dialog's OK, in the windows' order.
    void ReloadSettings();

    // --- leaving the page or the document ---
    // The page changed by a command, once every window was settled: the hand
    // tool, no rectangles, and every window closed.
    void LeavePage();
    // The page view turned the page by itself: the ink window, which lies
    // over whatever page shows, closes, and the hand tool follows.
    void LeaveInkPage();
    // Another document takes the page: whatever the windows hold was drawn
    // on the one before, so every window goes with its rectangle, and a
    // window's tool gives way to the hand tool (Loupe and Select stay).
    void LeaveDocument();

    // --- the rectangles ---
    // Millimetres from the page's top left corner; the ink window's is its
    // frame in page pixels at 100 %. At most one is set at a time.
    quorvix::MmRect Rect(ToolWindow window) const { return Content(window).rect; }
    void SetRect(ToolWindow window, const quorvix::MmRect& rc) { Model(window).rect = rc; }
    // The page (from 0) the rectangle was drawn on; -1 while none.
    int OverlayPage() const { return m_nOverlayPage; }
    void SetOverlayPage(int page) { m_nOverlayPage = page; }
    // The page (from 1) an edit of a rectangle window goes to: the one its
    // rectangle was drawn on, else the one shown.
    int EditPage() const;
    // The window of the tool in force when it is a rectangle tool.
    std::optional<ToolWindow> RectangleTool() const;
    // The first window with its rectangle set: text, signature, picture.
    std::optional<ToolWindow> PlacedRectangle() const;
    // A drag begins at mm on page (from 0). The window's rectangle and page
    // stay as they are until the drag makes a box: then the window shows and
    // its rectangle follows the drag. A drag that makes no box leaves the
    // last one.
    void StartRectangle(ToolWindow window, QPoint mm, int page);
    void GrowRectangle(ToolWindow window, QPoint mm);

private:
    static constexpr std::size_t Index(ToolWindow window) { return static_cast<std::size_t>(window); }
    ToolContent& Model(ToolWindow window);
    void Make(ToolWindow window);
    // The window goes, and with it what it held.
    void Destroy(ToolWindow window);
    // Lets the window's content go, through the window while there is one
    // (it gives up a picture still being read).
    void EmptyContent(ToolWindow window);
    // Every rectangle but except's goes, and the windows that lay over them
    // wait parked.
    void EmptyRects(std::optional<ToolWindow> except = std::nullopt);
    // Apply, and the user told when what they chose to keep could not be
    // written, once: a protected document, a failed export and a signature
    // without a key file tell for themselves.
    bool WriteOrTell(ToolWindow window);
    ToolEditPlace PlaceOf(ToolWindow window) const;

    IToolHost& m_host;
    CQuorvixDocument& m_document;
    IDocumentMessages& m_messages;
    // Declared before the windows, which hold on to them, and so outlive them.
    InkContent m_ink;
    TextContent m_text;
    SignatureContent m_signature;
    PictureContent m_picture;
    // By ToolWindow: CDrawPreview, CTextPreview, CSignaturePreview, CPicturePreview.
    std::array<std::unique_ptr<IToolWindow>, 4> m_windows;
    int m_nToolMode = TOOL_HAND;
    int m_nOverlayPage = -1;
    // Where the rectangle drag under way began.
    struct RectangleDrag {
        ToolWindow window;
        QPoint from;
        int page;
    };
    std::optional<RectangleDrag> m_drag;
    // The last Apply wrote nothing, and the user was told why already.
    bool m_bFailureTold = false;
};
