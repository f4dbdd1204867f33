#include "ToolController.h"

#include "DrawPreview.h"
#include "MessageBox.h"
#include "PicturePreview.h"
#include "SignaturePreview.h"
#include "TextPreview.h"

#include <algorithm>

namespace {

// How each window is settled, written and opened; what they do alike is the
// IToolWindow interface.
struct ToolWindowRules {
    int toolMode;          // the tool the window belongs to
    const char* question;  // the settling question, by language key
    // Yes in a settling question shows the page again.
    bool showsPageAfterYes;
    // The ink window is only hidden after settling, and emptied and parked
    // only when its ink was let go; the others after every answer but Cancel.
    bool tidiesOnlyDiscarded;
    // Its settings are read each time its tool opens.
    bool reloadsOnOpen;
    // A hidden window's content is written only when the user said Yes to it.
    bool writesOnlyShown;
    // Written, the window closes (the ink lies over one page only).
    bool closesWhenWritten;
    // The page is shown again even when the edit's export was missing.
    bool showsPageWhenSkipped;
};

const ToolWindowRules& RulesOf(ToolWindow window)
{
    static const ToolWindowRules kInk{CToolController::TOOL_INK, "VD22", true, true, false, false, true, false};
    static const ToolWindowRules kText{CToolController::TOOL_TEXT, "VD19", true, false, false, true, false, false};
    static const ToolWindowRules kSignature{
        CToolController::TOOL_SIGNATURE, "VD20", false, false, false, false, false, false};
    static const ToolWindowRules kPicture{
        CToolController::TOOL_PICTURE, "VD21", false, false, true, false, false, true};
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

bool CToolController::HasPendingContent(ToolWindow window) const
{
    const IToolWindow* tool = Window(window);
    return tool && tool->HasPendingContent();
}

bool CToolController::HasPendingContent() const
{
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [](const std::unique_ptr<IToolWindow>& tool) { return tool && tool->HasPendingContent(); });
}

void CToolController::Make(ToolWindow window)
{
    QWidget* parent = &m_host.ToolWindowParent();
    std::unique_ptr<IToolWindow>& slot = m_windows[Index(window)];
    switch (window) {
        case ToolWindow::Ink:
            slot = std::make_unique<CDrawPreview>(parent);
            break;
        case ToolWindow::Text: {
            auto text = std::make_unique<CTextPreview>(parent);
            text->SetAcceptHandler([this] {
                const int page = EditPage() - 1;
                Apply(ToolWindow::Text, true);
                m_host.ShowEditedPage(ToolWindow::Text, page);
            });
            slot = std::move(text);
            break;
        }
        case ToolWindow::Signature: {
            auto signature = std::make_unique<CSignaturePreview>(parent);
            signature->SetAcceptHandler([this] { Apply(ToolWindow::Signature, true); });
            slot = std::move(signature);
            break;
        }
        case ToolWindow::Picture: {
            auto picture = std::make_unique<CPicturePreview>(parent);
            picture->SetAcceptHandler([this] { Apply(ToolWindow::Picture, true); });
            slot = std::move(picture);
            break;
        }
    }
    // The ink window covers the page from the start; the others wait, out
    // of sight, for their rectangle (the text window hidden too).
    QWidget& widget = slot->Widget();
    if (window != ToolWindow::Ink) ParkToolWindow(widget);
    widget.setVisible(window != ToolWindow::Text);
}

void CToolController::Destroy(ToolWindow window)
{
    m_windows[Index(window)].reset();
}

void CToolController::EmptyRects()
{
    for (quorvix::MmRect& rc : m_rects) rc.SetRectEmpty();
}

void CToolController::ReloadSettings()
{
    for (ToolWindow window : kToolWindows)
        if (IToolWindow* tool = Window(window)) tool->ReloadSettings();
}

// ------------------------------------------------------------ choosing a tool

bool CToolController::SettleOthers(ToolWindow window)
{
    for (ToolWindow other : kToolWindows)
        if (other != window && !Settle(other)) return false;
    return true;
}

bool CToolController::OpenInk(InkMode mode, QSize pageSize)
{
    if (!SettleOthers(ToolWindow::Ink)) return false;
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
    if (!SettleOthers(window)) return false;
    if (!Window(window)) Make(window);
    IToolWindow& tool = *Window(window);
    const ToolWindowRules& rules = RulesOf(window);
    if (rules.reloadsOnOpen) tool.ReloadSettings();
    tool.Widget().show();
    tool.Widget().raise();
    EmptyRects();
    m_nToolMode = rules.toolMode;
    return true;
}

bool CToolController::TakeViewTool(int toolMode)
{
    if (!Settle(ToolWindow::Text) || !Settle(ToolWindow::Picture)) return false;
    m_nToolMode = toolMode;
    EmptyRects();
    if (Ink()) Ink()->hide();
    Destroy(ToolWindow::Text);
    return true;
}

void CToolController::CloseAll()
{
    for (ToolWindow window : kToolWindows) {
        if (!Window(window)) continue;
        Destroy(window);
        m_nToolMode = TOOL_HAND;
        m_rects[Index(window)].SetRectEmpty();
    }
}

void CToolController::EraseInk()
{
    if (Ink()) Ink()->Clear();
}

// ---------------------------------------------------------------- settling
//
// A window's content is written on Yes even while the window is hidden (a
// signature closed with Esc, ink hidden by the Hand tool): the user said Yes.
// When Yes could not write it (a protected document, a failing export), the
// command ends there and the window keeps its content, as after Cancel.

bool CToolController::Settle(ToolWindow window)
{
    IToolWindow* tool = Window(window);
    if (!tool) return true;
    const ToolWindowRules& rules = RulesOf(window);
    int answer = kNotAsked;
    if (tool->HasPendingContent()) {
        answer = window == ToolWindow::Ink && m_host.Settings().m_bSaveInkAuto
                     ? win::IDYES
                     : m_messages.ShowDocumentMessage(QString::fromLatin1(rules.question),
                                                      win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        if (answer == win::IDCANCEL) return false;
        if (answer == win::IDYES) {
            // Ink lies over the page shown, the other windows over the page
            // they were drawn on.
            const int page = window == ToolWindow::Ink ? m_host.ShownPage() : EditPage() - 1;
            if (!Apply(window, true)) return false;
            if (rules.showsPageAfterYes) m_host.ShowEditedPage(window, page);
        }
    }
    // Writing may have closed the window.
    tool = Window(window);
    if (!tool) return true;
    QWidget& widget = tool->Widget();
    if (rules.tidiesOnlyDiscarded && answer != win::IDNO) {
        if (answer == kNotAsked) widget.hide();
        return true;
    }
    widget.hide();
    tool->EmptyContent();
    ParkToolWindow(widget);
    return true;
}

// ----------------------------------------------------------------- writing

ToolEditPlace CToolController::PlaceOf(ToolWindow window) const
{
    ToolEditPlace place;
    // The ink lies over the page shown: changing pages closes its window.
    place.page = window == ToolWindow::Ink ? m_host.ShownPage() + 1 : EditPage();
    place.rect = Rect(window);
    place.zoom = m_host.ShownZoom();
    place.font = m_host.Settings().m_font;
    return place;
}

bool CToolController::Apply(ToolWindow window, bool evenHidden)
{
    // A signature takes the signing road, with its time stamp and lines.
    if (window == ToolWindow::Signature) {
        if (Signature()) m_host.WriteSignature(evenHidden);
        return !HasPendingContent(window);
    }
    IToolWindow* tool = Window(window);
    if (!tool) return true;
    const ToolWindowRules& rules = RulesOf(window);
    if (rules.writesOnlyShown && !evenHidden && !tool->Widget().isVisible()) return !tool->HasPendingContent();
    // Loaded even for a window with nothing to write, so the next edit does
    // not wait for it.
    m_document.LoadSigningLibrary();
    const ToolEditPlace place = PlaceOf(window);
    const std::optional<DocumentEdit> edit = tool->MakeEdit(place);
    if (!edit) return !tool->HasPendingContent();
    const EditOutcome outcome = m_document.Apply(*edit);
    // An edit the document refuses or whose export fails leaves the window
    // with its content, so the user can try again.
    if (outcome != EditOutcome::Applied && outcome != EditOutcome::Skipped) return false;
    if (outcome == EditOutcome::Applied || rules.showsPageWhenSkipped) m_host.ShowEditedPage(window, place.page - 1);
    if (rules.closesWhenWritten) {
        Destroy(window);
        m_nToolMode = TOOL_HAND;
    } else {
        tool->EmptyContent();
        ParkToolWindow(tool->Widget());
    }
    m_rects[Index(window)].SetRectEmpty();
    return true;
}

// ------------------------------------------------ leaving the page or document

bool CToolController::OfferPageInk()
{
    // Ink hidden by the Hand, Loupe or Select tool is still the user's, and
    // closing and saving would ask about it too.
    if (!HasPendingContent(ToolWindow::Ink)) return true;
    const int answer = m_messages.ShowDocumentMessage(QStringLiteral("VD18"), win::MB_YESNO | win::MB_ICONQUESTION);
    return answer != win::IDYES || Apply(ToolWindow::Ink, true);
}

void CToolController::LeavePage()
{
    m_nToolMode = TOOL_HAND;
    EmptyRects();
    for (ToolWindow window : {ToolWindow::Ink, ToolWindow::Text, ToolWindow::Signature}) Destroy(window);
}

void CToolController::LeaveInkPage()
{
    Destroy(ToolWindow::Ink);
    SetRect(ToolWindow::Ink, {});
    m_nToolMode = TOOL_HAND;
}

void CToolController::LeaveDocument()
{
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
    m_nOverlayPage = -1;
    quorvix::MmRect& rc = m_rects[Index(window)];
    rc.SetRectEmpty();
    if (IToolWindow* tool = Window(window)) {
        tool->Widget().show();
        ParkToolWindow(tool->Widget());
    }
    rc.left = mm.x();
    rc.top = mm.y();
    m_nOverlayPage = page;
}

void CToolController::GrowRectangle(ToolWindow window, QPoint mm)
{
    quorvix::MmRect& rc = m_rects[Index(window)];
    rc.right = mm.x();
    rc.bottom = mm.y();
}
