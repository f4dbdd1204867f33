/*
 * Builds and runs the main window. OnCreate creates the view from the factory, then the two
 * toolbars, the status panes and one shortcut action per accelerator, all made through the shared
 * CCommandActions so they are tagged with command ids. It also restores the placement and the
 * stored language and opens the device socket. Commands pass through Dispatch, which first asks
 * OnUpdateCmdUI whether the command is enabled and then routes it through OnCmdMsg, trying the
 * view, then the frame's own map, then the application. A repeating timer refreshes every action's
 * state. Closing goes through closeEvent, and CloseWithoutQuestions forces it by cancelling open
 * dialogs and retrying until the close succeeds.
 */
#include "MainFrame.h"

#include "DeviceSocket.h"
#include "DocumentView.h"
#include "FrameResources.h"
#include "IconResources.h"
#include "InterfaceLanguage.h"
#include "LanguageTexts.h"
#include "MainToolBar.h"
#include "MessageBox.h"
#include "Modal.h"
#include "ProgramFolder.h"
#include "QuorvixApp.h"
#include "SettingsStore.h"
#include "ShellResources.h"
#include "TextNumber.h"
#include "varnodoc/KeyFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

#include <array>
#include <limits>

using quorvix::CSettingsStore;

namespace {

// The frame's own handlers. A language id anywhere from ID_LANGUAGE_FIRST to ID_LANGUAGE_LAST
// reaches OnLanguage and OnUpdateLanguage.
constexpr CmdMapEntry<CMainFrame> kMessageMap[] = {
    ON_COMMAND(ID_VIEW_EDITOR_BAR, &CMainFrame::OnEditorBar),
    ON_UPDATE_COMMAND_UI(ID_VIEW_EDITOR_BAR, &CMainFrame::OnUpdateEditorBar),
    ON_COMMAND(ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolbar),
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CMainFrame::OnUpdateViewToolbar),
    ON_COMMAND(ID_VIEW_STATUS_BAR, &CMainFrame::OnViewStatusBar),
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CMainFrame::OnUpdateViewStatusBar),
    ON_COMMAND(ID_APP_EXIT, &CMainFrame::OnAppExit),
    ON_COMMAND_RANGE(ID_LANGUAGE_FIRST, ID_LANGUAGE_LAST, &CMainFrame::OnLanguage),
    ON_UPDATE_COMMAND_UI_RANGE(ID_LANGUAGE_FIRST, ID_LANGUAGE_LAST, &CMainFrame::OnUpdateLanguage),
    // No update handler: always enabled, never checked.
    ON_COMMAND(ID_PDA_INPUT, &CMainFrame::OnPdaInput),
};

// Status bar panes after the message pane, with their first texts.
struct Indicator {
    UINT nID;
    // Null when the pane's first text is set later by code.
    const char* text;
};
constexpr std::array<Indicator, 3> kIndicators{{
    {ID_INDICATOR_PAGE, " 0 "},
    {ID_INDICATOR_PAGE_COUNT, " 0 "},
    {ID_INDICATOR_ZOOM, nullptr},  // in the view's form, below
}};

// Toolbars and the status bar follow the command states this often; menus
// are refreshed as they open.
constexpr int kIdleUpdateMs = 250;
// Delay of the single-shot language timer before OnApplyLanguageTimer runs.
constexpr int kApplyLanguageMs = 200;
// How often FinishEnding tries again while a modal widget remains or the close has not gone
// through.
constexpr int kEndingRetryMs = 50;

QRect PrimaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 1024 by 768 when there is no primary screen.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// Triggers go to Dispatch, state queries to OnUpdateCmdUI, and hovers to the status bar message.
// The idle timer is only set up here; OnCreate starts it once the window exists.
CMainFrame::CMainFrame(ViewFactory makeView)
    : m_actions([this](UINT id) { Dispatch(id); }, [this](CCmdUI& ui) { OnUpdateCmdUI(ui); },
                [this](UINT id) { OnSetMessageString(id); }, this),
      m_makeView(std::move(makeView))
{
    quorvix::InitShellResources();
    SetCommandMap<CMainFrame>(this, kMessageMap);
    m_languageTimer.setSingleShot(true);
    m_languageTimer.setInterval(kApplyLanguageMs);
    connect(&m_languageTimer, &QTimer::timeout, this, &CMainFrame::OnApplyLanguageTimer);
    m_idleTimer.setInterval(kIdleUpdateMs);
    connect(&m_idleTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
}

// The link goes first: its threads post to this window.
CMainFrame::~CMainFrame()
{
    // Resetting the socket joins its threads, so nothing can post to this window after it is gone.
    m_pDeviceSocket.reset();
    // The frame owns the program's language: Qt's translation goes with it,
    // before the application does.
    quorvix::SetInterfaceLanguage(quorvix::kEnglish, QString());
}

// Returns false when there is no view factory, the view or its widget cannot be made, or either
// toolbar fails to load. The caller then has a half-built window.
bool CMainFrame::OnCreate()
{
    setObjectName(QStringLiteral("QuorvixClass"));
    setWindowIcon(QIcon(quorvix::ReadPngPicture(QStringLiteral(":/icons/quorvix.png"))));

    if (m_makeView) m_pView = m_makeView(this, *this);
    if (!m_pView || !m_pView->GetWidget()) return false;
    setCentralWidget(m_pView->GetWidget());

    // Both toolbars share m_actions, so a button and a menu item with the same id get the same
    // state on every refresh.
    m_wndToolBar = new CMainToolBar(QStringLiteral("Toolbar"), m_actions, this);
    if (!m_wndToolBar->LoadToolBar(IDR_MAINFRAME, 1) ||
        !m_wndToolBar->AddPageEdit(quorvix::kPageBoxItem, ID_PAGE_NUMBER_EDIT, quorvix::kPageBoxWidth))
        return false;
    m_wndToolBar->setMovable(true);
    // Enter in the page box does what the Go button beside it does.
    connect(m_wndToolBar->PageBox(), &QLineEdit::returnPressed, this, [this] { Dispatch(ID_GOTO_PAGE); });
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    m_wndEditBar = new CMainToolBar(QStringLiteral("Edit Bar"), m_actions, this);
    if (!m_wndEditBar->LoadToolBar(IDR_EDIT_BAR, 1)) return false;
    m_wndEditBar->setAllowedAreas(Qt::LeftToolBarArea);
    m_wndEditBar->setOrientation(Qt::Vertical);
    addToolBar(Qt::LeftToolBarArea, m_wndEditBar);
    // Done after LoadToolBar, since only buttons that already exist get the filter.
    WatchToolBarButtons(m_wndToolBar);
    WatchToolBarButtons(m_wndEditBar);

    m_messagePane = new QLabel(this);
    statusBar()->addWidget(m_messagePane, 1);
    for (const Indicator& ind : kIndicators) {
        auto* pane = new QLabel(QString::fromLatin1(ind.text), this);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(pane);
        // Panes are keyed by id for SetStatusPaneText; an id missing from kIndicators has no pane.
        m_panes[ind.nID] = pane;
    }
    // The zoom pane reads at start as it will after the first zoom.
    SetStatusPaneText(ID_INDICATOR_ZOOM, quorvix::ZoomPaneText(1.0));

    // Shortcuts are actions of their own on the frame, so a menu item's text
    // decides alone what the menu shows as its accelerator.
    for (const quorvix::Accelerator& acc : quorvix::Accelerators()) {
        // The shortcut actions have no text and are not in any menu. addAction on the frame makes
        // them active within this window.
        QAction* action = m_actions.Create(acc.nID, QString(), this);
        action->setShortcut(acc.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        m_accelerators.push_back(action);
    }

    // Also sets the stored interface language, before the first view update.
    RestorePlacement();
    setWindowTitle(QStringLiteral("Quorvix"));
    m_pView->GetWidget()->setFocus();
    FindSignatureKeyFile();
    // Line mode is set before any data can arrive.
    m_pDeviceSocket = std::make_unique<CDeviceSocket>(this);
    m_pDeviceSocket->SetLineMode(true);

    // The idle message is shown and the refresh timer started before the view's first update,
    // which comes last.
    OnSetMessageString(AFX_IDS_IDLEMESSAGE);
    m_idleTimer.start();
    m_pView->OnInitialUpdate();
    return true;
}

void CMainFrame::RestorePlacement()
{
    const QRect screen = PrimaryScreen();
    // The first-start placement is 50 pixels in from each edge of the primary screen; on a 1920 by
    // 1080 screen that is 50, 50, 1870, 1030, giving a window of 1820 by 980.
    const int defLeft = 50, defTop = 50, defRight = screen.width() - 50, defBottom = screen.height() - 50;
    int left = CSettingsStore::ReadInt("Left", defLeft);
    int right = CSettingsStore::ReadInt("Right", defRight);
    int top = CSettingsStore::ReadInt("Top", defTop);
    int bottom = CSettingsStore::ReadInt("Bottom", defBottom);
    // Without a stored value the first language id is used.
    m_nLangId = static_cast<UINT>(CSettingsStore::ReadInt("LangId", static_cast<int32_t>(ID_LANGUAGE_FIRST)));
    bool read = false;
    const QString language = CSettingsStore::ReadString("Language", QString(), 259, &read);
    // The stored language is the program's from the start; the language menu,
    // once built, finds its file among the files beside the program.
    if (read) quorvix::SetInterfaceLanguage(language, quorvix::LanguageFilePath(language));

    // A degenerate rectangle or one that no screen shows would leave the
    // window invisible; it gets the first-start placement instead.
    const QRect stored(QPoint(left, top), QPoint(right - 1, bottom - 1));
    bool onScreen = false;
    for (const QScreen* s : QGuiApplication::screens()) onScreen = onScreen || s->geometry().intersects(stored);
    // For example, a stored left of 900 with a right of 900 fails the test, and so does a
    // rectangle on a screen that is no longer connected.
    if (right <= left || bottom <= top || !onScreen) {
        left = defLeft;
        top = defTop;
        right = defRight;
        bottom = defBottom;
    }
    move(left, top);
    resize(right - left, bottom - top);
}

void CMainFrame::StorePlacement()
{
    const QRect screen = PrimaryScreen();
    // The left and top edges are kept at least 100 pixels inside the primary screen's size, while
    // right and bottom stay as they are. With x at 1900 and a width of 400 on a 1920-wide screen,
    // this stores left 1840 and right 2300, so the window comes back 460 wide.
    const int left = std::min(x(), screen.width() - 100);
    const int top = std::min(y(), screen.height() - 100);
    const int right = x() + width();
    const int bottom = y() + height();
    CSettingsStore::WriteInt("Left", left);
    CSettingsStore::WriteInt("Top", top);
    CSettingsStore::WriteInt("Right", right);
    CSettingsStore::WriteInt("Bottom", bottom);
    CSettingsStore::WriteInt("LangId", static_cast<int32_t>(m_nLangId));
    CSettingsStore::WriteString("Language", quorvix::InterfaceLanguage());
}

// Looks for .pvk files before .puk files, in name order, hidden files included. Only a file whose
// size equals the key file size counts. The result is empty when no file qualifies.
QString CMainFrame::FindSignatureKeyFile()
{
    m_strKeyFile.clear();
    const QDir folder(win::ProgramFolder());
    for (const char* pattern : {"*.pvk", "*.puk"}) {
        const QFileInfoList found =
            folder.entryInfoList({QString::fromLatin1(pattern)}, QDir::Files | QDir::Hidden, QDir::Name);
        // Only the first match counts, as it always has.
        if (!found.isEmpty() && (found.first().size() & 0xFFFFFFFF) == qint64(varnodoc::kKeyFileSize)) {
            m_strKeyFile = found.first().absoluteFilePath();
            break;
        }
    }
    return m_strKeyFile;
}

void CMainFrame::OpenDocumentInView(const QString& path)
{
    if (m_pView && m_pView->GetWidget()) m_pView->OpenDocument(path);
}

bool CMainFrame::SaveModified()
{
    // With no view there is nothing to save, so the answer is yes.
    return !m_pView || m_pView->SaveModified(this, GetMessageText("MD1"));
}

void CMainFrame::CloseWithoutQuestions()
{
    // m_bEnding makes closeEvent and OnCommitDataRequest skip the save question. The close itself
    // waits for the event loop, so the dialogs rejected here can unwind first.
    m_bEnding = true;
    EndOpenDialogs();
    QTimer::singleShot(0, this, &CMainFrame::FinishEnding);
}

void CMainFrame::EndOpenDialogs()
{
    // Each dialog closed here returns to its caller as cancelled; a
    // question's Cancel ends what asked it.
    for (int guard = 0; guard < 16; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

void CMainFrame::FinishEnding()
{
    // The close can only happen once every dialog's own loop has unwound,
    // and not inside a close that is still asking; until then, again
    // shortly.
    if (!QApplication::activeModalWidget()) close();
    // m_bClosed is set only when closeEvent accepts, so an ignored close keeps the retries going
    // every 50 ms.
    if (m_bClosed) return;
    EndOpenDialogs();
    QTimer::singleShot(kEndingRetryMs, this, &CMainFrame::FinishEnding);
}

bool CMainFrame::OnCommitDataRequest()
{
    // While ending, nothing is asked and the data counts as committed.
    return m_bEnding || SaveModified();
}

void CMainFrame::SetStatusPaneText(UINT nPaneID, const QString& text)
{
    const auto it = m_panes.find(nPaneID);
    if (it == m_panes.end()) return;
    QLabel* pane = it->second;
    // The pane is sized to the text's pixel width plus the frame on both sides and a few fixed
    // pixels, so each new text resizes it.
    pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(text) + 5 + 2 * pane->frameWidth() + 4);
    // The leading space is not counted in the width above.
    pane->setText(' ' + text);
}

void CMainFrame::SetPageEditText(const QString& text)
{
    // The text "-1" leaves the box as it is.
    if (text != QLatin1String("-1") && m_wndToolBar && m_wndToolBar->PageBox()) m_wndToolBar->PageBox()->setText(text);
}

void CMainFrame::FitPageEdit(int pageCount)
{
    if (m_wndToolBar) m_wndToolBar->FitPageBox(pageCount);
}

int CMainFrame::OnGetPageNumber() const
{
    // -1 when there is no page box or it is empty.
    if (!m_wndToolBar || !m_wndToolBar->PageBox()) return -1;
    const QString text = m_wndToolBar->PageBox()->text();
    if (text.isEmpty()) return -1;
    const int32_t page = quorvix::TextToLong(text.toStdString());
    // The minimum int32 value is passed through as it is; any other value is lowered by one, so a
    // typed 3 gives 2.
    return page == std::numeric_limits<int32_t>::min() ? page : page - 1;
}

// --- command routing ---

bool CMainFrame::OnCmdMsg(UINT nID)
{
    // The first target that handles the id wins: the view, then the frame's map, then the
    // application.
    if (m_pView && m_pView->OnCmdMsg(nID)) return true;
    if (CCmdTarget::OnCmdMsg(nID)) return true;
    return m_pApp && m_pApp->OnCmdMsg(nID);
}

bool CMainFrame::OnUpdateCmdUI(CCmdUI& cmdUI)
{
    if (m_pView && m_pView->OnUpdateCmdUI(cmdUI)) return true;
    if (CCmdTarget::OnUpdateCmdUI(cmdUI)) return true;
    if (m_pApp && m_pApp->OnUpdateCmdUI(cmdUI)) return true;
    // No update handler: an item is enabled exactly when someone handles it.
    cmdUI.Enable(HasCommandHandler(cmdUI.m_nID));
    return false;
}

bool CMainFrame::HasCommandHandler(UINT nID) const
{
    return (m_pView && m_pView->HasCommandHandler(nID)) || CCmdTarget::HasCommandHandler(nID) ||
           (m_pApp && m_pApp->HasCommandHandler(nID));
}

void CMainFrame::Dispatch(UINT nID)
{
    CCmdUI state(nID);
    OnUpdateCmdUI(state);
    // A command runs unless its state was explicitly set to disabled. An id with no enabled state
    // set at all still runs.
    if (state.m_enabled && !*state.m_enabled) return;
    OnCmdMsg(nID);
}

void CMainFrame::UpdateCommandStates()
{
    m_actions.UpdateAll();
}

void CMainFrame::OnEditorBar()
{
    m_wndEditBar->setVisible(!m_wndEditBar->isVisible());
}

void CMainFrame::OnUpdateEditorBar(CCmdUI& cmdUI)
{
    cmdUI.Enable();
    // isVisibleTo gives the bar's own visibility even while the frame is hidden, so the check
    // survives minimising.
    cmdUI.SetCheck(m_wndEditBar && m_wndEditBar->isVisibleTo(this));
}

void CMainFrame::OnViewToolbar()
{
    m_wndToolBar->setVisible(!m_wndToolBar->isVisible());
}

void CMainFrame::OnUpdateViewToolbar(CCmdUI& cmdUI)
{
    cmdUI.Enable();
    cmdUI.SetCheck(m_wndToolBar && m_wndToolBar->isVisibleTo(this));
}

void CMainFrame::OnViewStatusBar()
{
    statusBar()->setVisible(!statusBar()->isVisible());
}

void CMainFrame::OnUpdateViewStatusBar(CCmdUI& cmdUI)
{
    cmdUI.Enable();
    cmdUI.SetCheck(statusBar()->isVisibleTo(this));
}

void CMainFrame::OnAppExit()
{
    // Goes through closeEvent, so the save question still applies.
    close();
}

// --- window events ---

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Only a normal window's geometry is stored, so a maximised or minimised size never becomes
    // the restored one.
    if (!isMaximized() && !isMinimized()) StorePlacement();

    if (m_pView) {
        // Declining the save question keeps the window open, and nothing below it runs.
        if (!m_bEnding && !SaveModified()) {
            event->ignore();
            return;
        }
        m_pView->DeleteOutputCopy();
        // The working copy's path goes to the application before the view stops.
        if (m_pApp) m_pApp->SetWorkingCopyToDelete(m_pView->GetWorkingCopyPath());
    }
    if (m_pDeviceSocket) {
        // Joins the receive thread; a notice it posted before stays unanswered.
        m_pDeviceSocket->Close();
        m_pDeviceSocket.reset();
    }
    if (m_pView) m_pView->StopWinProc();
    m_idleTimer.stop();
    m_languageTimer.stop();
    m_bClosed = true;
    event->accept();
}

bool CMainFrame::event(QEvent* event)
{
    switch (static_cast<int>(event->type())) {
        case WM_GET_PAGE_NUMBER:
            // The handler writes the page number into the event, where the sender reads it back.
            static_cast<GetPageNumberEvent*>(event)->m_nResult = OnGetPageNumber();
            return true;
        case WM_PDA_DATA:
            OnPdaData();
            return true;
        case WM_PDA_CLOSED:
            OnPdaClosed();
            return true;
        case QEvent::ShortcutOverride:
            // An accelerator goes before the menu bar's mnemonic of the same
            // key; left to the shortcut map, the two would cancel each other
            // out and neither would run.
            if (QAction* action = AcceleratorShadowedByMenuBar(static_cast<QKeyEvent*>(event))) {
                if (action->isEnabled()) action->trigger();
                event->accept();
                return true;
            }
            return QMainWindow::event(event);
        default:
            return QMainWindow::event(event);
    }
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Every move arms the view's overlay timer.
    if (m_pView) m_pView->ArmOverlayTimer();
}

void CMainFrame::changeEvent(QEvent* event)
{
    // A state change arms the timer only when it leaves the window maximised.
    if (event->type() == QEvent::WindowStateChange && isMaximized() && m_pView) m_pView->ArmOverlayTimer();
    QMainWindow::changeEvent(event);
}

QAction* CMainFrame::AcceleratorShadowedByMenuBar(const QKeyEvent* key) const
{
    // Returns an accelerator action only when its key equals the mnemonic of some menu bar title;
    // otherwise null.
    const QKeySequence pressed(key->keyCombination());
    for (const QPointer<QAction>& action : m_accelerators) {
        if (!action || action->shortcut() != pressed) continue;
        for (const QAction* title : menuBar()->actions())
            if (QKeySequence::mnemonic(title->text()) == pressed) return action;
    }
    return nullptr;
}

void CMainFrame::WatchToolBarButtons(CMainToolBar* bar)
{
    // Toolbar buttons made after this call are not watched.
    for (QToolButton* button : bar->findChildren<QToolButton*>())
        if (button->defaultAction()) button->installEventFilter(this);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || !button->defaultAction()) return QMainWindow::eventFilter(watched, event);
    const UINT nID = CCommandActions::IdOf(button->defaultAction());
    // Entering a button shows its command's message and leaving restores the idle one. In both
    // cases the event still goes on to the base filter.
    switch (event->type()) {
        case QEvent::ToolTip: {
            const QString tip = GetToolTipText(nID);
            if (tip.isEmpty())
                button->setToolTip(QString());
            else
                button->setToolTip(tip);
            // An empty tip shows nothing rather than the button's text.
            if (tip.isEmpty()) return true;
            return false;
        }
        case QEvent::Enter:
            OnSetMessageString(nID);
            break;
        case QEvent::Leave:
            OnSetMessageString(AFX_IDS_IDLEMESSAGE);
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}
