#include "ChildView.h"

#include "InterfaceLanguage.h"
#include "LanguageTexts.h"
#include "ViewHost.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <vector>

namespace {

constexpr CmdMapEntry<CChildView> kCoreMap[] = {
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

}  // namespace

CChildView::CChildView(QWidget* parent) : CPagrelo(parent), m_document(*this)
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
    return kCoreMap;
}

void CChildView::BuildCommandMap()
{
    std::vector<CmdMapEntry<CChildView>> map;
    for (auto part : {CoreCommandMap(), NavigationCommandMap(), PagesCommandMap(), DocumentCommandMap(),
                      ToolCommandMap(), SigningCommandMap(), HandOverCommandMap(), ProtectionCommandMap()})
        map.insert(map.end(), part.begin(), part.end());
    SetCommandMap<CChildView>(this, map);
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

IViewHost* CChildView::GetViewHost() const
{
    return dynamic_cast<IViewHost*>(window());
}

void CChildView::SetStatusPane(UINT nPaneID, const QString& text)
{
    if (IViewHost* host = GetViewHost()) host->SetStatusPaneText(nPaneID, text);
}

void CChildView::UpdateZoomPane()
{
    SetStatusPane(ID_INDICATOR_ZOOM, quorvix::ZoomPaneText(double(GetZoom())));
}

int CChildView::AskPageNumber()
{
    if (!GetViewHost()) return -1;
    GetPageNumberEvent event;
    QCoreApplication::sendEvent(window(), &event);
    return event.m_nResult;
}

QString CChildView::GetLangString(const QString& key) const
{
    return quorvix::MessageText(quorvix::InterfaceLanguage(), quorvix::LanguageFilePath(quorvix::InterfaceLanguage()),
                                key);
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
        if (IViewHost* host = GetViewHost()) host->FitPageEdit(count);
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
    if (IViewHost* host = GetViewHost()) host->SetPageEditText(text);
}

void CChildView::ArmOverlayTimer()
{
    // Only the ink window lies over the whole page and must follow the frame.
    if (m_tools.Ink()) SetTimer(IDT_INK_REPOSITION, 100);
}
