// The editor tools: pen, eraser, text, signature, picture, erase all and
// cancel, and the tool windows they open. Choosing a tool first settles the
// pending edits of the other tools' windows, one question each.
#include "ChildView.h"

#include "DrawPreview.h"
#include "PicturePreview.h"
#include "SignaturePreview.h"
#include "TextPreview.h"

namespace {

constexpr CmdMapEntry<CChildView> kToolMap[] = {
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

bool IsShown(const QWidget* window)
{
    return window && window->isVisible();
}

}  // namespace

std::span<const CmdMapEntry<CChildView>> CChildView::ToolCommandMap()
{
    return kToolMap;
}

int CChildView::InkStrokeCount() const
{
    return m_pInkOverlay ? m_pInkOverlay->GetStrokes().GetCount() : 0;
}

int CChildView::SignatureStrokeCount() const
{
    return m_pSignatureOverlay ? m_pSignatureOverlay->GetStrokes().GetCount() : 0;
}

void CChildView::OnDeviceText(const QString& text)
{
    // Lines that come while no signature window is shown are dropped.
    if (m_pSignatureOverlay && m_pSignatureOverlay->isVisible()) m_pSignatureOverlay->ParseDeviceText(text);
}

void CChildView::StopInkRetryTimers()
{
    KillTimer(IDT_PEN_RETRY);
    KillTimer(IDT_ERASER_RETRY);
}

// ---------------------------------------------------------- pen, eraser

void CChildView::OpenInkOverlay(InkTool tool)
{
    StopInkRetryTimers();
    // The ink overlay's points become page points without regard to the
    // zoom, so inking starts only at exactly 100 %; the retry timer runs the
    // command again once the zoom reads 1.0.
    if (GetZoom() != 1.0f) {
        OnOriginalSize();
        SetTimer(tool == InkTool::Pen ? IDT_PEN_RETRY : IDT_ERASER_RETRY, 1000);
        return;
    }
    if (!SettleOtherToolWindows(ToolWindow::Ink)) return;

    // An existing ink overlay keeps its strokes: switching between Pen and
    // Eraser loses no ink.
    const ToolWindowEntry& entry = EntryOf(ToolWindow::Ink);
    if (!m_pInkOverlay) entry.create(*this);
    EmptyToolRects();
    m_rcInkFrame = quorvix::MmRect{0, 0, m_szPage.width(), m_szPage.height()};
    PlaceInkOverlay();
    if (tool == InkTool::Pen)
        m_pInkOverlay->ShowDrawMode();
    else
        m_pInkOverlay->ShowEraseMode();
    m_nToolMode = entry.toolMode;
    OnSetCursor();
    // The page repaints with the ink frame; the eraser leaves that to the
    // next paint.
    if (tool == InkTool::Pen) viewport()->update();
}

void CChildView::OnPen()
{
    OpenInkOverlay(InkTool::Pen);
}

void CChildView::OnEraser()
{
    OpenInkOverlay(InkTool::Eraser);
}

// ------------------------------------------- text, signature, picture
//
// The text, signature and picture windows paint themselves at the tool
// windows' alpha, so the page shows through them without a further step.

void CChildView::OpenRectangleTool(ToolWindow window)
{
    StopInkRetryTimers();
    if (!SettleOtherToolWindows(window)) return;
    const ToolWindowEntry& entry = EntryOf(window);
    if (!entry.overlay(*this)) entry.create(*this);
    if (entry.reloadsOnOpen) entry.reloadSettings(*this);
    QWidget* overlay = entry.overlay(*this);
    overlay->show();
    overlay->raise();
    EmptyToolRects();
    m_nToolMode = entry.toolMode;
    OnSetCursor();
}

CSignaturePreview* CChildView::CreateSignatureOverlay()
{
    if (!m_pSignatureOverlay) {
        m_pSignatureOverlay = new CSignaturePreview(GetImgHwnd());  // owned by the page image window
        m_pSignatureOverlay->SetAcceptHandler([this] { ApplyToolWindow(ToolWindow::Signature); });
        ParkOverlay(m_pSignatureOverlay);
        m_pSignatureOverlay->show();
    }
    return m_pSignatureOverlay;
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
    if (m_pInkOverlay) m_pInkOverlay->Clear();
}

void CChildView::OnCancelTool()
{
    StopInkRetryTimers();
    // Pending edits go without a question. Without any window the tool in
    // force (Select, Loupe, ...) stays.
    for (const ToolWindowEntry& entry : ToolWindowTable()) {
        if (!entry.overlay(*this)) continue;
        entry.destroy(*this);
        m_nToolMode = TOOL_HAND;
        (this->*entry.rect).SetRectEmpty();
    }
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

}  // namespace

void CChildView::UpdateToolWindowCheck(CCmdUI& cmdUI, ToolWindow window, bool modeMatches)
{
    if (NoPages(*this, cmdUI)) return;
    cmdUI.Enable(true);
    cmdUI.SetCheck(IsShown(ToolWindowOf(window)) && modeMatches);
}

void CChildView::OnUpdatePen(CCmdUI& cmdUI)
{
    UpdateToolWindowCheck(cmdUI, ToolWindow::Ink, m_pInkOverlay && m_pInkOverlay->GetMode() == CDrawPreview::kDrawMode);
}

void CChildView::OnUpdateEraser(CCmdUI& cmdUI)
{
    UpdateToolWindowCheck(cmdUI, ToolWindow::Ink,
                          m_pInkOverlay && m_pInkOverlay->GetMode() == CDrawPreview::kEraseMode);
}

void CChildView::OnUpdateText(CCmdUI& cmdUI)
{
    UpdateToolWindowCheck(cmdUI, ToolWindow::Text);
}

void CChildView::OnUpdateSignature(CCmdUI& cmdUI)
{
    UpdateToolWindowCheck(cmdUI, ToolWindow::Signature);
}

void CChildView::OnUpdatePicture(CCmdUI& cmdUI)
{
    UpdateToolWindowCheck(cmdUI, ToolWindow::Picture);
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
    cmdUI.Enable(IsShown(m_pInkOverlay) && m_pInkOverlay->GetStrokes().GetCount() > 0);
    cmdUI.SetCheck(0);
}

void CChildView::OnUpdateCancelTool(CCmdUI& cmdUI)
{
    if (NoPages(*this, cmdUI)) return;
    bool anyShown = false;
    for (const ToolWindowEntry& entry : ToolWindowTable()) anyShown = anyShown || IsShown(entry.overlay(*this));
    cmdUI.Enable(anyShown);
    cmdUI.SetCheck(0);
}
