#include "ToolController.h"

#include "DrawPreview.h"
#include "MessageBox.h"
#include "PicturePreview.h"
#include "SignaturePreview.h"
#include "TextPreview.h"

#include <algorithm>
#include <utility>

namespace {

// What sets the windows apart; what they do alike is the IToolWindow
// interface, and the rule for pending work is the controller's.
struct ToolWindowRules {
    int toolMode;  // the tool the window belongs to
    // The question, by language key, when another tool comes and when a page
    // command leaves the page.
    const char* question;
    const char* pageMoveQuestion;
    // Goes in without a question on a tool change while "SaveInkAuto" is set.
    bool writtenUnaskedWithSaveInkAuto;
    // Lies over the page shown (the ink), not over a rectangle on the page
    // it was drawn on.
    bool liesOverShownPage;
    // Made hidden: it shows only once its rectangle is being dragged.
    bool hiddenUntilDragged;
    // Yes in a question shows the page again.
    bool showsPageAfterYes;
    // Asked about with its own question before a command on the whole
    // document, shown or hidden, so that Yes is known to write it: a
    // signature is sealed with its record and time stamp, and a picture may
    // lie hidden over its box. Ink and text go in with the document's Yes.
    bool asksBeforeDocumentCommands;
    // Only hidden after settling, and emptied and parked only when its
    // content was let go; the others after every answer but Cancel.
    bool tidiesOnlyDiscarded;
    // It takes the view's settings again each time its tool opens.
    bool reloadsOnOpen;
    // A hidden window's content is written only when the user said Yes to it.
    bool writesOnlyShown;
    // Written, the window closes (the ink lies over one page only).
    bool closesWhenWritten;
    // When the edit's export was missing: the page is shown again, and the
    // window still lets its content go (a signature that did not go in
    // changes nothing, so the user can try again).
    bool showsPageWhenSkipped;
    bool tidiesWhenSkipped;
};

const ToolWindowRules& RulesOf(ToolWindow window)
{
    static const ToolWindowRules kInk{.toolMode = CToolController::TOOL_INK,
                                      .question = "VD22",
                                      .pageMoveQuestion = "VD18",
                                      .writtenUnaskedWithSaveInkAuto = true,
                                      .liesOverShownPage = true,
                                      .hiddenUntilDragged = false,
                                      .showsPageAfterYes = true,
                                      .asksBeforeDocumentCommands = false,
                                      .tidiesOnlyDiscarded = true,
                                      .reloadsOnOpen = false,
                                      .writesOnlyShown = false,
                                      .closesWhenWritten = true,
                                      .showsPageWhenSkipped = false,
                                      .tidiesWhenSkipped = true};
    static const ToolWindowRules kText{.toolMode = CToolController::TOOL_TEXT,
                                       .question = "VD19",
                                       .pageMoveQuestion = "VD19",
                                       .writtenUnaskedWithSaveInkAuto = false,
                                       .liesOverShownPage = false,
                                       .hiddenUntilDragged = true,
                                       .showsPageAfterYes = true,
                                       .asksBeforeDocumentCommands = false,
                                       .tidiesOnlyDiscarded = false,
                                       .reloadsOnOpen = false,
                                       .writesOnlyShown = true,
                                       .closesWhenWritten = false,
                                       .showsPageWhenSkipped = false,
                                       .tidiesWhenSkipped = true};
    static const ToolWindowRules kSignature{.toolMode = CToolController::TOOL_SIGNATURE,
                                            .question = "VD20",
                                            .pageMoveQuestion = "VD20",
                                            .writtenUnaskedWithSaveInkAuto = false,
                                            .liesOverShownPage = false,
                                            .hiddenUntilDragged = false,
                                            .showsPageAfterYes = false,
                                            .asksBeforeDocumentCommands = true,
                                            .tidiesOnlyDiscarded = false,
                                            .reloadsOnOpen = false,
                                            .writesOnlyShown = true,
                                            .closesWhenWritten = false,
                                            .showsPageWhenSkipped = false,
                                            .tidiesWhenSkipped = false};
    static const ToolWindowRules kPicture{.toolMode = CToolController::TOOL_PICTURE,
                                          .question = "VD21",
                                          .pageMoveQuestion = "VD21",
                                          .writtenUnaskedWithSaveInkAuto = false,
                                          .liesOverShownPage = false,
                                          .hiddenUntilDragged = false,
                                          .showsPageAfterYes = false,
                                          .asksBeforeDocumentCommands = true,
                                          .tidiesOnlyDiscarded = false,
                                          .reloadsOnOpen = true,
                                          .writesOnlyShown = false,
                                          .closesWhenWritten = false,
                                          .showsPageWhenSkipped = true,
                                          .tidiesWhenSkipped = true};
    switch (window) {
        case ToolWindow::Ink:
            return kInk;
        case ToolWindow::Text:
            return kText;
        case ToolWindow::Signature:
            return kSignature;
        case ToolWindow::Picture:
            return kPicture;
    }
    return kInk;
}

// No question was asked: nothing was pending.
constexpr int kNotAsked = 0;

// Told when work the user said to keep could not be written.
const QString kNotWritten = QStringLiteral("TW1");

}  // namespace

CToolController::CToolController(IToolHost& host, CQuorvixDocument& document, IDocumentMessages& messages)
    : m_host(host), m_document(document), m_messages(messages)
{
}

CToolController::~CToolController()
{
    for (ToolWindow window : kToolWindows) Destroy(window);
}

// ------------------------------------------------------------- the windows

CDrawPreview* CToolController::Ink() const
{
    return static_cast<CDrawPreview*>(Window(ToolWindow::Ink));
}

CTextPreview* CToolController::Text() const
{
    return static_cast<CTextPreview*>(Window(ToolWindow::Text));
}

CSignaturePreview* CToolController::Signature() const
{
    return static_cast<CSignaturePreview*>(Window(ToolWindow::Signature));
}

CPicturePreview* CToolController::Picture() const
{
    return static_cast<CPicturePreview*>(Window(ToolWindow::Picture));
}

bool CToolController::IsShown(ToolWindow window) const
{
    IToolWindow* tool = Window(window);
    return tool && tool->Widget().isVisible();
}

const ToolContent& CToolController::Content(ToolWindow window) const
{
    switch (window) {
        case ToolWindow::Ink:
            return m_ink;
        case ToolWindow::Text:
            return m_text;
        case ToolWindow::Signature:
            return m_signature;
        case ToolWindow::Picture:
            return m_picture;
    }
    return m_ink;
}

ToolContent& CToolController::Model(ToolWindow window)
{
    return const_cast<ToolContent&>(std::as_const(*this).Content(window));
}

bool CToolController::HasPendingContent(ToolWindow window) const
{
    if (!Content(window).HoldsContent()) return false;
    return RulesOf(window).liesOverShownPage || !Rect(window).IsRectEmpty();
}

bool CToolController::HasPendingContent() const
{
    return std::any_of(std::begin(kToolWindows), std::end(kToolWindows),
                       [this](ToolWindow window) { return HasPendingContent(window); });
}

void CToolController::Make(ToolWindow window)
{
    QWidget* parent = &m_host.ToolWindowParent();
    std::unique_ptr<IToolWindow>& slot = m_windows[Index(window)];
    switch (window) {
        case ToolWindow::Ink:
            slot = std::make_unique<CDrawPreview>(parent, m_ink, m_host.Settings());
            break;
        case ToolWindow::Text: {
            auto text = std::make_unique<CTextPreview>(parent, m_text);
            text->SetAcceptHandler([this] {
                const int page = EditPage() - 1;
                WriteOrTell(ToolWindow::Text);
                m_host.ShowEditedPage(ToolWindow::Text, page);
            });
            slot = std::move(text);
            break;
        }
        case ToolWindow::Signature: {
            auto signature = std::make_unique<CSignaturePreview>(parent, m_signature);
            signature->SetAcceptHandler([this] { WriteOrTell(ToolWindow::Signature); });
            slot = std::move(signature);
            break;
        }
        case ToolWindow::Picture: {
            auto picture = std::make_unique<CPicturePreview>(parent, m_picture, m_host.Settings());
            picture->SetAcceptHandler([this] { WriteOrTell(ToolWindow::Picture); });
            slot = std::move(picture);
            break;
        }
    }
    // The ink window covers the page from the start; the others wait, out
    // of sight, for their rectangle (the text window hidden too).
    const ToolWindowRules& rules = RulesOf(window);
    QWidget& widget = slot->Widget();
    if (!rules.liesOverShownPage) ParkToolWindow(widget);
    widget.setVisible(!rules.hiddenUntilDragged);
}

void CToolController::Destroy(ToolWindow window)
{
    // The window first: a picture it still reads is given up with it.
    m_windows[Index(window)].reset();
    Model(window).Clear();
}

void CToolController::EmptyContent(ToolWindow window)
{
    if (IToolWindow* tool = Window(window))
        tool->EmptyContent();
    else
        Model(window).Clear();
}

void CToolController::EmptyRects(std::optional<ToolWindow> except)
{
    for (ToolWindow window : kToolWindows) {
        if (window == except) continue;
        Model(window).rect.SetRectEmpty();
        // A window is never shown without the rectangle it belongs to.
        IToolWindow* tool = Window(window);
        if (tool && !RulesOf(window).liesOverShownPage) ParkToolWindow(tool->Widget());
    }
}

void CToolController::ReloadSettings()
{
    for (ToolWindow window : kToolWindows)
        if (IToolWindow* tool = Window(window)) tool->ReloadSettings(m_host.Settings());
}

// ------------------------------------------------------------ choosing a tool

bool CToolController::SettleAll(PendingOccasion occasion, std::optional<ToolWindow> except)
{
    for (ToolWindow window : kToolWindows) {
        if (window == except) continue;
        if (!Settle(window, occasion)) return false;
    }
    return true;
}

bool CToolController::OpenInk(InkMode mode, QSize pageSize)
{
    // Pen and Eraser share the ink window: its strokes stay from one to the other.
    for (ToolWindow other : kToolWindows)
        if (other != ToolWindow::Ink && !Settle(other)) return false;
    if (!Ink()) Make(ToolWindow::Ink);
    EmptyRects();
    SetRect(ToolWindow::Ink, quorvix::MmRect{0, 0, pageSize.width(), pageSize.height()});
    if (mode == InkMode::Draw)
        Ink()->ShowDrawMode();
    else
        Ink()->ShowEraseMode();
    m_nToolMode = TOOL_INK;
    return true;
}

bool CToolController::OpenRectangleTool(ToolWindow window)
{
    // The tool's own window keeps what it holds and its box: shown again,
    // it lies over that box until a drag moves it to another.
    if (!SettleAll(PendingOccasion::ToolChange, window)) return false;
    if (!Window(window)) Make(window);
    IToolWindow& tool = *Window(window);
    const ToolWindowRules& rules = RulesOf(window);
    if (rules.reloadsOnOpen) tool.ReloadSettings(m_host.Settings());
    // Without a box it shows parked until one is dragged.
    EmptyRects(window);
    tool.Widget().show();
    tool.Widget().raise();
    m_nToolMode = rules.toolMode;
    return true;
}

bool CToolController::TakeViewTool(int toolMode)
{
    // A view tool takes the mouse from every window: what they hold is asked
    // about now, not left to vanish from sight and be written unasked later.
    if (!SettleAll(PendingOccasion::ToolChange)) return false;
    m_nToolMode = toolMode;
    EmptyRects();
    if (Ink()) Ink()->hide();
    Destroy(ToolWindow::Text);
    return true;
}

void CToolController::CloseAll()
{
    m_drag.reset();
    for (ToolWindow window : kToolWindows) {
        const bool made = Window(window) != nullptr;
        Destroy(window);
        if (!made) continue;
        m_nToolMode = TOOL_HAND;
        Model(window).rect.SetRectEmpty();
    }
}

void CToolController::EraseInk()
{
    if (Ink())
        Ink()->Clear();
    else
        m_ink.Clear();
}

// ---------------------------------------------------------------- settling
//
// A window's content is written on Yes even while the window is hidden (a
// signature closed with Esc, a picture with Escape or Enter, ink hidden by
// the Hand tool): the user said Yes. Every Yes writes through WriteOrTell:
// when it could not write the content (a protected document, a failing
// export, a picture's file that cannot be made), the user learns why, the
// command ends there and the window keeps its content, as after Cancel.

bool CToolController::Settle(ToolWindow window, PendingOccasion occasion)
{
    if (!Window(window) && !Content(window).HoldsContent()) return true;
    const ToolWindowRules& rules = RulesOf(window);
    int answer = kNotAsked;
    if (HasPendingContent(window)) {
        const bool unasked = occasion == PendingOccasion::ToolChange && rules.writtenUnaskedWithSaveInkAuto &&
                             m_host.Settings().m_bSaveInkAuto;
        const char* question = occasion == PendingOccasion::PageMove ? rules.pageMoveQuestion : rules.question;
        answer = unasked ? win::IDYES
                         : m_messages.ShowDocumentMessage(QString::fromLatin1(question),
                                                          win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        if (answer == win::IDCANCEL) return false;
        if (answer == win::IDYES) {
            // Ink lies over the page shown, the other windows over the page
            // they were drawn on.
            const int page = rules.liesOverShownPage ? m_host.ShownPage() : EditPage() - 1;
            if (!WriteOrTell(window)) return false;
            if (rules.showsPageAfterYes) m_host.ShowEditedPage(window, page);
        }
    }
    // Writing may have closed the window.
    IToolWindow* tool = Window(window);
    if (rules.tidiesOnlyDiscarded && answer != win::IDNO) {
        if (answer == kNotAsked && tool) tool->Widget().hide();
        return true;
    }
    if (tool) tool->Widget().hide();
    EmptyContent(window);
    if (tool) ParkToolWindow(tool->Widget());
    return true;
}

bool CToolController::WritePending()
{
    for (ToolWindow window : kToolWindows)
        if (HasPendingContent(window) && !WriteOrTell(window)) return false;
    return true;
}

bool CToolController::WriteOrTell(ToolWindow window)
{
    if (Apply(window, true)) return true;
    // One box for one failure: a protected document, an export that failed
    // and a signature without a key file have said why already.
    if (!m_bFailureTold) m_messages.ShowDocumentMessage(kNotWritten, win::MB_OK | win::MB_ICONWARNING);
    return false;
}

bool CToolController::SettleBeforeDocumentCommand()
{
    for (ToolWindow window : kToolWindows) {
        if (!RulesOf(window).asksBeforeDocumentCommands || !HasPendingContent(window)) continue;
        if (!Settle(window)) return false;
        // Written or let go, the box goes with it: the tool stays, waiting
        // for a new one.
        Model(window).rect.SetRectEmpty();
    }
    return true;
}

bool CToolController::LeaveZoom()
{
    if (!Ink() && !m_ink.HoldsContent()) return true;
    const int toolMode = m_nToolMode;
    if (!Settle(ToolWindow::Ink, PendingOccasion::PageMove)) return false;
    // The window closes, written or not, or the pen would go on drawing at
    // the new zoom; the pen gives way to the hand tool, any other tool stays.
    m_nToolMode = toolMode == TOOL_INK ? TOOL_HAND : toolMode;
    Destroy(ToolWindow::Ink);
    SetRect(ToolWindow::Ink, {});
    return true;
}

// ----------------------------------------------------------------- writing

ToolEditPlace CToolController::PlaceOf(ToolWindow window) const
{
    ToolEditPlace place;
    // The ink lies over the page shown: changing pages closes its window.
    place.page = RulesOf(window).liesOverShownPage ? m_host.ShownPage() + 1 : EditPage();
    place.rect = Rect(window);
    place.zoom = m_host.ShownZoom();
    place.font = m_host.Settings().m_font;
    place.signing = m_host.Signing();
    return place;
}

bool CToolController::Apply(ToolWindow window, bool evenHidden)
{
    m_bFailureTold = false;
    // The edit is made by the window, which knows how its content shows.
    if (!Window(window)) {
        if (!Content(window).HoldsContent()) return true;
        Make(window);
    }
    IToolWindow* tool = Window(window);
    const ToolWindowRules& rules = RulesOf(window);
    if (rules.writesOnlyShown && !evenHidden && !tool->Widget().isVisible()) return !HasPendingContent(window);
    // Loaded even for a window with nothing to write, so the next edit does
    // not wait for it.
    m_document.LoadSigningLibrary();
    const ToolEditPlace place = PlaceOf(window);
    const ToolEdit made = tool->MakeEdit(place);
    if (!made.edit) {
        m_bFailureTold = made.told;
        return !HasPendingContent(window);
    }
    const EditOutcome outcome = m_document.Apply(*made.edit);
    // The document tells of a protected working copy and a failed export.
    m_bFailureTold = outcome == EditOutcome::Refused || outcome == EditOutcome::Failed;
    // An edit the document refuses or whose export fails leaves the window
    // with its content, so the user can try again.
    if (outcome != EditOutcome::Applied && outcome != EditOutcome::Skipped) return false;
    if (outcome == EditOutcome::Skipped && !rules.tidiesWhenSkipped) return false;
    if (outcome == EditOutcome::Applied || rules.showsPageWhenSkipped) m_host.ShowEditedPage(window, place.page - 1);
    if (rules.closesWhenWritten) {
        Destroy(window);
        m_nToolMode = TOOL_HAND;
    } else {
        tool->EmptyContent();
        ParkToolWindow(tool->Widget());
    }
    Model(window).rect.SetRectEmpty();
    return true;
}

// ------------------------------------------------ leaving the page or document

void CToolController::LeavePage()
{
    m_drag.reset();
    m_nToolMode = TOOL_HAND;
    EmptyRects();
    // Whatever was left in a window was settled for the page it lay on; a
    // window following the user to another page would put it there.
    for (ToolWindow window : kToolWindows) Destroy(window);
    m_nOverlayPage = -1;
}

void CToolController::LeaveInkPage()
{
    Destroy(ToolWindow::Ink);
    SetRect(ToolWindow::Ink, {});
    m_nToolMode = TOOL_HAND;
}

void CToolController::LeaveDocument()
{
    m_drag.reset();
    for (ToolWindow window : kToolWindows) Destroy(window);
    EmptyRects();
    m_nOverlayPage = -1;
    // A tool whose window went would leave no tool button pressed.
    if (m_nToolMode != TOOL_LOUPE && m_nToolMode != TOOL_SELECT) m_nToolMode = TOOL_HAND;
}

// -------------------------------------------------------------- rectangles

int CToolController::EditPage() const
{
    return (m_nOverlayPage >= 0 ? m_nOverlayPage : m_host.ShownPage()) + 1;
}

std::optional<ToolWindow> CToolController::RectangleTool() const
{
    switch (m_nToolMode) {
        case TOOL_TEXT:
            return ToolWindow::Text;
        case TOOL_SIGNATURE:
            return ToolWindow::Signature;
        case TOOL_PICTURE:
            return ToolWindow::Picture;
        default:
            return std::nullopt;
    }
}

std::optional<ToolWindow> CToolController::PlacedRectangle() const
{
    // The ink frame is no rectangle to place a window over.
    for (ToolWindow window : {ToolWindow::Text, ToolWindow::Signature, ToolWindow::Picture})
        if (!Rect(window).IsRectEmpty()) return window;
    return std::nullopt;
}

void CToolController::StartRectangle(ToolWindow window, QPoint mm, int page)
{
    // Nothing moves yet: a click without a drag leaves the box where it was.
    m_drag = RectangleDrag{window, mm, page};
}

void CToolController::GrowRectangle(ToolWindow window, QPoint mm)
{
    if (!m_drag || m_drag->window != window) return;
    const quorvix::MmRect dragged{m_drag->from.x(), m_drag->from.y(), mm.x(), mm.y()};
    // The window's content lies in a box or is no work on the page: it
    // takes the dragged one only once that is a box, and keeps the last one.
    if (dragged.IsRectEmpty()) return;
    Model(window).rect = dragged;
    m_nOverlayPage = m_drag->page;
    if (IToolWindow* tool = Window(window)) tool->Widget().show();
}
