// Moving through the document: first, previous, next, last and numbered
// page, previous and next view. Leaving a page offers to apply pending ink
// and closes the tool windows that belong to the page.
#include "ChildView.h"

#include "DrawPreview.h"
#include "MessageBox.h"
#include "Modal.h"
#include "SignaturePreview.h"
#include "TextPreview.h"

namespace {

constexpr CmdMapEntry<CChildView> kPagesMap[] = {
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

}  // namespace

std::span<const CmdMapEntry<CChildView>> CChildView::PagesCommandMap()
{
    return kPagesMap;
}

bool CChildView::HasPageInk() const
{
    return m_pInkOverlay && InkStrokeCount() > 0;
}

bool CChildView::OfferPageInk()
{
    // Ink hidden by the Hand, Loupe or Select tool is still the user's, and
    // closing and saving would ask about it too.
    if (!HasPageInk()) return true;
    const int answer =
        quorvix::QuorvixMessageBox(this, GetLangString(QStringLiteral("VD18")), win::MB_YESNO | win::MB_ICONQUESTION);
    return answer != win::IDYES || ApplyToolWindow(ToolWindow::Ink);
}

bool CChildView::LeavePage(bool askPageNumber, int* pPage)
{
    if (!OfferPageInk()) return false;
    if (askPageNumber) {
        *pPage = AskPageNumber();
        if (*pPage == -1) return false;
    }
    m_nToolMode = TOOL_HAND;
    EmptyToolRects();
    // The picture stays: it is not tied to a page until it is dragged out.
    for (ToolWindow window : {ToolWindow::Ink, ToolWindow::Text, ToolWindow::Signature}) CloseToolWindow(window);
    OnSetCursor();
    return true;
}

bool CChildView::OnLeavingPage()
{
    // The ink overlay lies over whatever page is shown: ink left in it would
    // end up on the next page. The other windows keep to their own page.
    if (!HasPageInk()) return true;
    if (!OfferPageInk()) return false;
    CloseToolWindow(ToolWindow::Ink);
    m_rcInkFrame.SetRectEmpty();
    m_nToolMode = TOOL_HAND;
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
    int page = -1;
    if (LeavePage(true, &page)) GotoPage(page);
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
