// The editor tools: pen, eraser, text, signature, picture, erase all and
// cancel. The tool controller keeps the tool windows and settles the other
// windows' pending content before a tool opens; the view places them.
#include "ChildView.h"

#include "DrawPreview.h"
#include "SignaturePreview.h"

std::span<const CmdMapEntry<CChildView>> CChildView::ToolCommandMap()
{
    static constexpr CmdMapEntry<CChildView> kToolMap[] = {
        ON_COMMAND(ID_TOOL_PEN, &CChildView::OnPen),
        ON_UPDATE_COMMAND_UI(ID_TOOL_PEN, &CChildView::OnUpdatePen),
        ON_COMMAND(ID_TOOL_ERASER, &CChildView::OnEraser),
        ON_UPDATE_COMMAND_UI(ID_TOOL_ERASER, &CChildView::OnUpdateEraser),
        ON_COMMAND(ID_TOOL_TEXT, &CChildView::OnText),
        ON_UPDATE_COMMAND_UI(ID_TOOL_TEXT, &CChildView::OnUpdateText),
        ON_COMMAND(ID_TOOL_SIGNATURE, &CChildView::OnSignature),
        ON_UPDATE_COMMAND_UI(ID_TOOL_SIGNATURE, &CChildView::OnUpdateSignature),
        ON_COMMAND(ID_TOOL_PICTURE, &CChildView::OnPicture),
        ON_UPDATE_COMMAND_UI(ID_TOOL_PICTURE, &CChildView::OnUpdatePicture),
        ON_UPDATE_COMMAND_UI(ID_SIGN_NOW, &CChildView::OnUpdateSignNow),
        ON_COMMAND(ID_ERASE_ALL, &CChildView::OnEraseAll),
        ON_UPDATE_COMMAND_UI(ID_ERASE_ALL, &CChildView::OnUpdateEraseAll),
        ON_COMMAND(ID_TOOL_CANCEL, &CChildView::OnCancelTool),
        ON_UPDATE_COMMAND_UI(ID_TOOL_CANCEL, &CChildView::OnUpdateCancelTool),
    };
    return kToolMap;
}

void CChildView::OnDeviceText(const QString& text)
{
    // Lines that come while no signature window is shown are dropped.
    if (m_tools.IsShown(ToolWindow::Signature)) m_tools.Signature()->ParseDeviceText(text);
}

void CChildView::StopInkRetryTimers()
{
    KillTimer(IDT_PEN_RETRY);
    KillTimer(IDT_ERASER_RETRY);
}

void CChildView::CloseToolWindowsOfDocument()
{
    StopInkRetryTimers();
    m_tools.LeaveDocument();
    m_bDragging = false;
    DropAppliedInk();
    OnSetCursor();
    viewport()->update();
}

// ---------------------------------------------------------- pen, eraser

void CChildView::OpenInkOverlay(CToolController::InkMode mode)
{
    StopInkRetryTimers();
    // The ink window's points become page points without regard to the
    // zoom, so inking starts only at exactly 100 %; the retry timer runs the
    // command again once the zoom reads 1.0.
    if (GetZoom() != 1.0f) {
        if (!ChangeZoom(1.0)) return;
        SetTimer(mode == CToolController::InkMode::Draw ? IDT_PEN_RETRY : IDT_ERASER_RETRY, 1000);
        return;
    }
    if (!m_tools.OpenInk(mode, m_szPage)) return;
    PlaceInkOverlay();
    OnSetCursor();
    // The page repaints with the ink frame; the eraser leaves that to the
    // next paint.
    if (mode == CToolController::InkMode::Draw) viewport()->update();
}

void CChildView::OnPen()
{
    OpenInkOverlay(CToolController::InkMode::Draw);
}

void CChildView::OnEraser()
{
    OpenInkOverlay(CToolController::InkMode::Erase);
}

// ------------------------------------------- text, signature, picture
//
// The text, signature and picture windows paint themselves at the tool
// windows' alpha, so the page shows through them without a further step.

void CChildView::OpenRectangleTool(ToolWindow window)
{
    StopInkRetryTimers();
    if (!m_tools.OpenRectangleTool(window)) return;
    OnSetCursor();
    // A window that kept its box is laid over it by the next paint.
    viewport()->update();
}

void CChildView::OnText()
{
    OpenRectangleTool(ToolWindow::Text);
}

void CChildView::OnSignature()
{
    OpenRectangleTool(ToolWindow::Signature);
}

void CChildView::OnPicture()
{
    OpenRectangleTool(ToolWindow::Picture);
}

// ------------------------------------------------- erase all, cancel

void CChildView::OnEraseAll()
{
    m_tools.EraseInk();
}

void CChildView::OnCancelTool()
{
    StopInkRetryTimers();
    // Pending edits go without a question. Without any window the tool in
    // force (Select, Loupe, ...) stays.
    m_tools.CloseAll();
    OnSetCursor();
    viewport()->update();
}

// --------------------------------------------------------------- updates

namespace {

// Without pages every tool item is disabled and unchecked.
bool NoPages(const CChildView& view, CCmdUI& cmdUI)
{
    if (view.GetPageCount() > 0) return false;
    cmdUI.Enable(false);
    cmdUI.SetCheck(0);
    return true;
}

// Enabled with pages; checked while the window shows and, for the ink
// window, is in the mode asked.
void UpdateToolWindowCheck(CChildView& view, CCmdUI& cmdUI, ToolWindow window, bool modeMatches = true)
{
    if (NoPages(view, cmdUI)) return;
    cmdUI.Enable(true);
    cmdUI.SetCheck(view.Tools().IsShown(window) && modeMatches);
}

}  // namespace

void CChildView::OnUpdatePen(CCmdUI& cmdUI)
{
    UpdateToolWindowCheck(*this, cmdUI, ToolWindow::Ink,
                          m_tools.Ink() && m_tools.Ink()->GetMode() == CDrawPreview::kDrawMode);
}

void CChildView::OnUpdateEraser(CCmdUI& cmdUI)
{
    UpdateToolWindowCheck(*this, cmdUI, ToolWindow::Ink,
                          m_tools.Ink() && m_tools.Ink()->GetMode() == CDrawPreview::kEraseMode);
}

void CChildView::OnUpdateText(CCmdUI& cmdUI)
{
    UpdateToolWindowCheck(*this, cmdUI, ToolWindow::Text);
}

void CChildView::OnUpdateSignature(CCmdUI& cmdUI)
{
    UpdateToolWindowCheck(*this, cmdUI, ToolWindow::Signature);
}

void CChildView::OnUpdatePicture(CCmdUI& cmdUI)
{
    UpdateToolWindowCheck(*this, cmdUI, ToolWindow::Picture);
}

void CChildView::OnUpdateSignNow(CCmdUI& cmdUI)
{
    if (NoPages(*this, cmdUI)) return;
    cmdUI.Enable(true);
    cmdUI.SetCheck(0);
}

void CChildView::OnUpdateEraseAll(CCmdUI& cmdUI)
{
    if (NoPages(*this, cmdUI)) return;
    cmdUI.Enable(m_tools.IsShown(ToolWindow::Ink) && m_tools.HasPendingContent(ToolWindow::Ink));
    cmdUI.SetCheck(0);
}

void CChildView::OnUpdateCancelTool(CCmdUI& cmdUI)
{
    if (NoPages(*this, cmdUI)) return;
    bool anyShown = false;
    for (ToolWindow window : kToolWindows) anyShown = anyShown || m_tools.IsShown(window);
    cmdUI.Enable(anyShown);
    cmdUI.SetCheck(0);
}
