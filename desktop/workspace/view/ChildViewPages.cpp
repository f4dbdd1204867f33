// Moving through the document: first, previous, next, last and numbered
// page, previous and next view. Leaving a page asks about the work pending
// in the tool windows, for the page it lies on, and closes them.
#include "ChildView.h"

#include "ViewHost.h"

#include <algorithm>

std::span<const CmdMapEntry<CChildView>> CChildView::PagesCommandMap()
{
    static constexpr CmdMapEntry<CChildView> kPagesMap[] = {
        ON_COMMAND(ID_GOTO_FIRST_PAGE, &CChildView::OnFirstPage),
        ON_UPDATE_COMMAND_UI(ID_GOTO_FIRST_PAGE, &CChildView::OnUpdateFirstPrevPage),
        ON_COMMAND(ID_GOTO_PREV_PAGE, &CChildView::OnPreviousPage),
        ON_UPDATE_COMMAND_UI(ID_GOTO_PREV_PAGE, &CChildView::OnUpdateFirstPrevPage),
        ON_COMMAND(ID_GOTO_NEXT_PAGE, &CChildView::OnNextPage),
        ON_UPDATE_COMMAND_UI(ID_GOTO_NEXT_PAGE, &CChildView::OnUpdateNextLastPage),
        ON_COMMAND(ID_GOTO_LAST_PAGE, &CChildView::OnLastPage),
        ON_UPDATE_COMMAND_UI(ID_GOTO_LAST_PAGE, &CChildView::OnUpdateNextLastPage),
        ON_COMMAND(ID_GOTO_PAGE, &CChildView::OnGotoPage),
        ON_UPDATE_COMMAND_UI(ID_GOTO_PAGE, &CChildView::OnUpdateDocumentCommand),
        ON_COMMAND(ID_PREVIOUS_VIEW, &CChildView::OnPreviousView),
        ON_UPDATE_COMMAND_UI(ID_PREVIOUS_VIEW, &CChildView::OnUpdateDocumentCommand),
        ON_COMMAND(ID_NEXT_VIEW, &CChildView::OnNextView),
        ON_UPDATE_COMMAND_UI(ID_NEXT_VIEW, &CChildView::OnUpdateDocumentCommand),
    };
    return kPagesMap;
}

bool CChildView::LeavePage()
{
    if (!m_tools.SettleAll(PendingOccasion::PageMove)) return false;
    m_tools.LeavePage();
    OnSetCursor();
    return true;
}

bool CChildView::OnLeavingPage()
{
    // The ink window lies over whatever page is shown: ink left in it would
    // end up on the next page. The other windows keep to their own page.
    if (!m_tools.HasPendingContent(ToolWindow::Ink)) return true;
    if (!m_tools.Settle(ToolWindow::Ink, PendingOccasion::PageMove)) return false;
    m_tools.LeaveInkPage();
    AllowTextSelection(false);
    OnSetCursor();
    viewport()->update();
    return true;
}

void CChildView::OnFirstPage()
{
    if (LeavePage()) GotoPage(0);
}

void CChildView::OnPreviousPage()
{
    if (LeavePage()) PagePrev();
}

void CChildView::OnNextPage()
{
    if (LeavePage()) PageNext();
}

void CChildView::OnLastPage()
{
    if (LeavePage()) GotoPage(GetPageCount() - 1);
}

void CChildView::OnGotoPage()
{
    if (GetPageCount() <= 0) return;
    // The page typed is read before anything is asked: a Go to that moves
    // nowhere (an empty box, the page shown) leaves the work in the tool
    // windows as it is.
    const int page = AskPageNumber();
    if (page != -1 && std::clamp(page, 0, GetPageCount() - 1) != GetPageNum() && LeavePage()) GotoPage(page);
    // A number beyond the document shows its last page: the box names what
    // is shown whatever happened.
    if (m_pHost) m_pHost->SetPageEditText(QString::number(GetPageNum() + 1));
}

void CChildView::OnPreviousView()
{
    if (LeavePage()) Back();
}

void CChildView::OnNextView()
{
    if (LeavePage()) Forward();
}

void CChildView::OnUpdateFirstPrevPage(CCmdUI& cmdUI)
{
    cmdUI.Enable(GetPageCount() > 0 && GetPageNum() > 0 && !IsBusy());
    cmdUI.SetCheck(0);
}

void CChildView::OnUpdateNextLastPage(CCmdUI& cmdUI)
{
    cmdUI.Enable(GetPageCount() > 0 && GetPageNum() < GetPageCount() - 1 && !IsBusy());
    cmdUI.SetCheck(0);
}
