#include "ChildView.h"

#include "InterfaceLanguage.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"
#include "ViewHost.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// Room kept between a slot scrolled into sight and the edge of the view,
// where the view has room for it.
constexpr int kSlotMarginPx = 12;

// How far to scroll along one axis so that a span starting at `start` of
// `length` pixels lies within `room` pixels from 0. A span longer than the
// room shows its start, or its end where `endWins` (the window's marks
// stand at its top right).
int ScrollToShow(int start, int length, int room, bool endWins = false)
{
    const int margin = std::clamp((room - length) / 2, 0, kSlotMarginPx);
    int by = 0;
    if (start + length + margin > room) by = start + length + margin - room;
    if (start - by < margin && !(endWins && length > room)) by = start - margin;
    return by;
}

}  // namespace

CChildView::CChildView(QWidget* parent, IViewHost* host) : CPagrelo(parent), m_document(*this), m_pHost(host)
{
    setObjectName(QStringLiteral("DocumentView"));
    LoadCursors();
    BuildCommandMap();
    UseTextChooser();
}

CChildView::~CChildView()
{
    // The tool controller, a member, frees the tool windows before the page
    // image window they lie in goes with the base class; the timers go with
    // the view as its children, and none may fire on the way.
    for (QTimer* timer : findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (timer->objectName().startsWith(QLatin1String("ViewTimer"))) timer->stop();
}

std::span<const CmdMapEntry<CChildView>> CChildView::CoreCommandMap()
{
    static constexpr CmdMapEntry<CChildView> kCoreMap[] = {
        ON_COMMAND(ID_FILE_PRINT, &CChildView::OnPrint),
        ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, &CChildView::OnUpdateDocumentCommand),
        ON_COMMAND(ID_EXTRACT_PAGE_TEXT, &CChildView::OnSavePageText),
        ON_UPDATE_COMMAND_UI(ID_EXTRACT_PAGE_TEXT, &CChildView::OnUpdateDocumentCommand),
        ON_COMMAND(ID_EXTRACT_ALL_TEXT, &CChildView::OnSaveDocText),
        ON_UPDATE_COMMAND_UI(ID_EXTRACT_ALL_TEXT, &CChildView::OnUpdateDocumentCommand),
        ON_COMMAND(ID_COPY_AS_BITMAP, &CChildView::OnCopyAsBitmap),
        ON_UPDATE_COMMAND_UI(ID_COPY_AS_BITMAP, &CChildView::OnUpdateDocumentCommand),
        ON_COMMAND(ID_FIND_NEXT, &CChildView::OnFindNext),
        ON_UPDATE_COMMAND_UI(ID_FIND_NEXT, &CChildView::OnUpdateDocumentCommand),
        ON_COMMAND(ID_SETTINGS, &CChildView::OnSettings),
    };
    return kCoreMap;
}

void CChildView::BuildCommandMap()
{
    std::vector<CmdMapEntry<CChildView>> map;
    for (auto part : {CoreCommandMap(), NavigationCommandMap(), PagesCommandMap(), ToolCommandMap()})
        map.insert(map.end(), part.begin(), part.end());
    SetCommandMap<CChildView>(this, map);
    ChainTarget(m_documentCommands);
    ChainTarget(m_protection);
    ChainTarget(m_handOver);
    ChainTarget(m_signatureFiles);
    ChainTarget(m_signing);
}

void CChildView::OnInitialUpdate()
{
    // The frame calls this once it is laid out; the page view calls it again
    // when first shown. Only the first call counts.
    if (m_bInitialUpdateDone) return;
    m_bInitialUpdateDone = true;
    CPagrelo::OnInitialUpdate();
    // One basis for every conversion, whatever the screen reports.
    m_nLogPixelsX = quorvix::kLogPixels;
    LoadSettings();
}

void CChildView::OnUpdateDocumentCommand(CCmdUI& cmdUI)
{
    cmdUI.Enable(GetPageCount() > 0);
    cmdUI.SetCheck(0);
}

// ------------------------------------------------------------- status bar

void CChildView::SetStatusPane(UINT nPaneID, const QString& text)
{
    if (m_pHost) m_pHost->SetStatusPaneText(nPaneID, text);
}

void CChildView::UpdateZoomPane()
{
    SetStatusPane(ID_INDICATOR_ZOOM, quorvix::ZoomPaneText(double(GetZoom())));
}

int CChildView::AskPageNumber()
{
    if (!m_pHost) return -1;
    GetPageNumberEvent event;
    QCoreApplication::sendEvent(window(), &event);
    return event.m_nResult;
}

QString CChildView::GetLangString(const QString& key) const
{
    return quorvix::InterfaceMessage(key);
}

QString CChildView::GetDocumentName() const
{
    const QString& original = m_document.GetOriginalPath();
    return original.isEmpty() ? CPagrelo::GetDocumentName() : original;
}

// Long documents are common (manuals, bound records): every count and page
// number shows, and the page box grows to hold the last page's number.
void CChildView::OnPageCountChanged(int count)
{
    if (count >= 0) {
        SetStatusPane(ID_INDICATOR_PAGE_COUNT, QString::number(count));
        if (m_pHost) m_pHost->FitPageEdit(count);
    }
    OnSetCursor();
}

void CChildView::OnPageChanged(int page)
{
    // Ink kept over a page belongs to that page of that document alone.
    DropAppliedInk();
    if (page < 0) return;
    const QString text = QString::number(page + 1);
    SetStatusPane(ID_INDICATOR_PAGE, text);
    if (m_pHost) m_pHost->SetPageEditText(text);
}

void CChildView::ArmOverlayTimer()
{
    // Only the ink window lies over the whole page and must follow the frame.
    if (m_tools.Ink()) SetTimer(IDT_INK_REPOSITION, 100);
}

// ------------------------------------------------------------ the document

int CChildView::ShowDocumentMessage(const QString& key, unsigned flags)
{
    return quorvix::QuorvixMessageBox(this, GetLangString(key), flags);
}

void CChildView::ShowLibraryWarning(const QString& text)
{
    quorvix::QuorvixMessageBox(this, text, win::MB_OK | win::MB_ICONWARNING);
}

void CChildView::OnPrint()
{
    if (Print() == PrintResult::Failed) ShowDocumentMessage(QStringLiteral("VD66"), win::MB_OK | win::MB_ICONWARNING);
}

// ----------------------------------------------- the page area of the concerns

bool CChildView::MoveToPage(int page)
{
    if (page != GetPageNum() && !OnLeavingPage()) return false;
    GotoPage(page);
    return true;
}

void CChildView::RedisplayHistory()
{
    // Ink kept on screen for an edit may be the one taken back.
    DropAppliedInk();
    Redisplay();
}

void CChildView::ScrollIntoSight(const quorvix::MmRect& rc)
{
    const QRect at = quorvix::MmRectToView(rc, GetZoom(), Layout().Origin(), m_nLogPixelsX);
    const QSize room = viewport()->size();
    SetScrollPosition(
        QPoint(ScrollToShow(at.x(), at.width(), room.width(), true), ScrollToShow(at.y(), at.height(), room.height())));
    // The next paint lays the tool windows over what came into sight.
    viewport()->update();
}
