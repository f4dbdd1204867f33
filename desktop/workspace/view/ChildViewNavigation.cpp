// Zoom and the view tools (hand, loupe, select) and the select tool's
// context menu: commands that look at the document without changing it.
#include "ChildView.h"

#include "FindDlg.h"
#include "InterfaceLanguage.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"
#include "PageGeometry.h"
#include "TextNumber.h"
#include "ViewSeams.h"
#include "ZoomDlg.h"

#include <QMenu>

std::span<const CmdMapEntry<CChildView>> CChildView::NavigationCommandMap()
{
    static constexpr CmdMapEntry<CChildView> kNavigationMap[] = {
        ON_COMMAND(ID_ZOOM_IN, &CChildView::OnZoomIn),
        ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, &CChildView::OnUpdateZoomIn),
        ON_COMMAND(ID_ZOOM_OUT, &CChildView::OnZoomOut),
        ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, &CChildView::OnUpdateZoomOut),
        ON_COMMAND(ID_ZOOM_ORIGINAL, &CChildView::OnOriginalSize),
        ON_UPDATE_COMMAND_UI(ID_ZOOM_ORIGINAL, &CChildView::OnUpdateOriginalSize),
        ON_COMMAND(ID_TOOL_HAND, &CChildView::OnHandTool),
        ON_UPDATE_COMMAND_UI(ID_TOOL_HAND, &CChildView::OnUpdateHandTool),
        ON_COMMAND(ID_TOOL_LOUPE, &CChildView::OnLoupe),
        ON_UPDATE_COMMAND_UI(ID_TOOL_LOUPE, &CChildView::OnUpdateLoupe),
        ON_COMMAND(ID_TOOL_SELECT, &CChildView::OnSelectTool),
        ON_UPDATE_COMMAND_UI(ID_TOOL_SELECT, &CChildView::OnUpdateSelectTool),
        ON_COMMAND(ID_EDIT_FIND, &CChildView::OnEditFind),
        ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, &CChildView::OnUpdateDocumentCommand),
        ON_COMMAND(ID_CUSTOM_ZOOM, &CChildView::OnCustomZoom),
        ON_UPDATE_COMMAND_UI(ID_CUSTOM_ZOOM, &CChildView::OnUpdateDocumentCommand),
    };
    return kNavigationMap;
}

// ------------------------------------------------------------------ zoom

bool CChildView::ChangeZoom(double zoom)
{
    StopInkRetryTimers();
    // A zoom that stays as it is changes nothing and asks nothing.
    if (float(pageview::ClampZoom(zoom)) != GetZoom()) {
        // Ink is taken and kept only at the zoom it was drawn at: the ink
        // window is settled and closes first; Cancel keeps the zoom.
        const bool inkWindow = m_tools.Ink() != nullptr;
        if (!m_tools.LeaveZoom()) {
            UpdateZoomPane();
            return false;
        }
        if (inkWindow && m_tools.ToolMode() == TOOL_HAND) AllowTextSelection(false);
        SetZoom(zoom);
        OnSetCursor();
    }
    UpdateZoomPane();
    return true;
}

void CChildView::OnZoomIn()
{
    ChangeZoom(pageview::ZoomStepIn(GetZoom()));
}

void CChildView::OnZoomOut()
{
    ChangeZoom(pageview::ZoomStepOut(GetZoom()));
}

void CChildView::OnOriginalSize()
{
    ChangeZoom(1.0);
}

void CChildView::OnUpdateZoomIn(CCmdUI& cmdUI)
{
    cmdUI.Enable(GetPageCount() > 0 && GetZoom() < 2.5f);
    cmdUI.SetCheck(0);
}

void CChildView::OnUpdateZoomOut(CCmdUI& cmdUI)
{
    cmdUI.Enable(GetPageCount() > 0 && GetZoom() > 0.5f);
    cmdUI.SetCheck(0);
}

void CChildView::OnUpdateOriginalSize(CCmdUI& cmdUI)
{
    cmdUI.Enable(GetPageCount() > 0 && GetZoom() != 1.0f);
    cmdUI.SetCheck(0);
}

void CChildView::OnCustomZoom()
{
    CZoomDlg dlg(quorvix::ProgramLanguage(), this);
    dlg.m_strZoom = QString::asprintf("%.0f", double(GetZoom()) * 100.0);
    if (quorvix::RunModal(dlg) != QDialog::Accepted) return;
    // Three digits at most: 999 becomes 260 %, 20 or less changes nothing.
    QString text = dlg.m_strZoom;
    if (quorvix::TextToLong(text.toStdString()) > 260) text = QStringLiteral("260");
    const float zoom = float(quorvix::TextToLong(text.toStdString())) * 0.01f;
    if (zoom > 0.2f)
        ChangeZoom(zoom);
    else
        UpdateZoomPane();
}

// ------------------------------------------------------------------ find

void CChildView::OnEditFind()
{
    CFindDlg dlg(quorvix::ProgramLanguage(), this);
    if (quorvix::RunModal(dlg) != QDialog::Accepted || dlg.m_strText.isEmpty()) return;
    if (FindTextA(dlg.m_strText)) return;
    // The search went round every page: without a word the closed dialog
    // would look like a search that did nothing.
    quorvix::QuorvixMessageBox(this, quorvix::FillIn(GetLangString(QStringLiteral("VD52")), dlg.m_strText),
                               win::MB_OK | win::MB_ICONINFORMATION);
}

// ------------------------------------------------------------ view tools

bool CChildView::SetViewTool(int toolMode)
{
    StopInkRetryTimers();
    // What every tool window holds is asked about as every other tool asks;
    // Cancel keeps the tool in force.
    if (!m_tools.TakeViewTool(toolMode)) return false;
    AllowTextSelection(toolMode == TOOL_SELECT);
    OnSetCursor();
    return true;
}

void CChildView::OnHandTool()
{
    if (SetViewTool(TOOL_HAND)) viewport()->update();
}

void CChildView::OnLoupe()
{
    if (SetViewTool(TOOL_LOUPE)) viewport()->update();
}

void CChildView::OnSelectTool()
{
    if (!SetViewTool(TOOL_SELECT)) return;
    if (!m_document.IsTextExtracted()) {
        m_document.SetTextExtracted(true);
        ExtractDocText();
    }
    Redisplay();
}

void CChildView::UpdateToolCheck(CCmdUI& cmdUI, int toolMode)
{
    const bool pages = GetPageCount() > 0;
    cmdUI.Enable(pages);
    cmdUI.SetCheck(pages && m_tools.ToolMode() == toolMode);
}

void CChildView::OnUpdateHandTool(CCmdUI& cmdUI)
{
    UpdateToolCheck(cmdUI, TOOL_HAND);
}

void CChildView::OnUpdateLoupe(CCmdUI& cmdUI)
{
    UpdateToolCheck(cmdUI, TOOL_LOUPE);
}

void CChildView::OnUpdateSelectTool(CCmdUI& cmdUI)
{
    UpdateToolCheck(cmdUI, TOOL_SELECT);
}

// ---------------------------------------------------------- context menu

UINT CChildView::TrackContextMenu(QPoint globalPos)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(quorvix::InterfaceDialogText(QStringLiteral("CM1")));
    copy->setData(ID_CONTEXT_COPY);
    return quorvix::Seam<quorvix::IContextMenu>::Get().Track(menu, globalPos);
}
