#include "PageTabCtrl.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>
#include <utility>

namespace {

// The widget and those of its children that can take the focus, in the
// window's tab order.
std::vector<QWidget*> FocusableIn(QWidget* root)
{
    std::vector<QWidget*> found;
    if (root->focusPolicy() != Qt::NoFocus) found.push_back(root);
    for (QWidget* w = root->nextInFocusChain(); w != root; w = w->nextInFocusChain())
        if (root->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus) found.push_back(w);
    return found;
}

}  // namespace

CTabPageDlg::CTabPageDlg(int /*nTemplateId*/, QWidget* parent) : QDialog(parent)
{
    // A page is a child window from the start, never a window of its own.
    setWindowFlags(Qt::Widget);
}

void CTabPageDlg::keyPressEvent(QKeyEvent* event)
{
    // A page is no window of its own: taken as its own OK or Cancel, Enter
    // and Esc would end nothing and never reach the dialog the user sees,
    // whose default button Enter presses. A control whose own Enter means
    // something (a button) has taken it before it gets here.
    event->ignore();
}

CPageTabCtrl::CPageTabCtrl(QWidget* parent) : QWidget(parent), m_tabBar(new QTabBar(this))
{
    m_tabBar->setDrawBase(false);
    m_tabBar->installEventFilter(this);
    connect(m_tabBar, &QTabBar::currentChanged, this, &CPageTabCtrl::OnSelectionChanged);

    // The keys of any dialog with tabs, wherever the focus is in the pages
    // or on the strip: Ctrl+Tab and Ctrl+PgDn turn to the next page,
    // Ctrl+Shift+Tab and Ctrl+PgUp to the one before, round at either end.
    // As shortcuts they come before a control that would take the key for
    // itself (a list takes Ctrl+Tab).
    const std::pair<QKeyCombination, int> turns[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto& [keys, step] : turns) {
        auto* shortcut = new QShortcut(QKeySequence(keys), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { TurnPage(step); });
    }
}

CPageTabCtrl::~CPageTabCtrl()
{
    DestroyPages();
}

int CPageTabCtrl::AddPage(const QString& text, int32_t value, QWidget* page)
{
    int index = -1;
    {
        // The tab strip would announce its first tab before the page is ours.
        const QSignalBlocker quiet(m_tabBar);
        const QIcon image = value >= 0 && value < m_images.size() ? m_images.at(value) : QIcon();
        index = m_tabBar->addTab(image, text);
        if (index < 0) return -1;
        if (!page) {
            m_tabBar->removeTab(index);
            return -1;
        }
    }
    m_pages.push_back({page, value, nullptr});
    page->setParent(this, Qt::Widget);
    OrderForTab();
    // A new tab can make the strip taller, and every page moves with it;
    // the new page may need more room than the others.
    LayOut();
    updateGeometry();

    QWidget* focus = nullptr;
    if (OnPageCreated(index, value)) {
        // The first control that takes the focus, in the page's tab order.
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
            if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) {
                focus = w;
                break;
            }
        }
    } else {
        focus = window()->focusWidget();
    }
    m_pages.back().focus = focus;

    if (index == 0) {
        m_nCurrent = 0;
        page->show();
    } else {
        page->hide();
    }
    return index;
}

int CPageTabCtrl::GetItemCount() const
{
    return m_tabBar->count();
}

int CPageTabCtrl::GetCurSel() const
{
    return m_tabBar->currentIndex();
}

void CPageTabCtrl::SetCurSel(int index)
{
    m_tabBar->setCurrentIndex(index);
}

void CPageTabCtrl::ModifyStyle(uint32_t remove, uint32_t add)
{
    m_dwStyle = (m_dwStyle & ~remove) | add;
    const bool far = (m_dwStyle & TCS_BOTTOM) != 0;  // TCS_RIGHT down a side
    if (IsVertical())
        m_tabBar->setShape(far ? QTabBar::RoundedEast : QTabBar::RoundedWest);
    else
        m_tabBar->setShape(far ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    LayOut();
    update();
}

QWidget* CPageTabCtrl::GetPage(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return nullptr;
    return m_pages[static_cast<size_t>(index)].window;
}

void CPageTabCtrl::DestroyPages()
{
    for (int index = static_cast<int>(m_pages.size()) - 1; index >= 0; --index) {
        Page& page = m_pages[static_cast<size_t>(index)];
        OnPageDestroying(index, page.value);
        delete page.window.data();
    }
    m_pages.clear();
    m_nCurrent = -1;
}

bool CPageTabCtrl::OnPageCreated(int, int32_t)
{
    // The styled background of a page comes with the style; nothing to do.
    return true;
}

void CPageTabCtrl::OnPageActivated(int, int32_t) {}

void CPageTabCtrl::OnPageDeactivating(int, int32_t) {}

void CPageTabCtrl::OnPageDestroying(int, int32_t) {}

void CPageTabCtrl::OrderForTab()
{
    // Tab goes from the strip into the page and on from the page to what
    // follows the host (a dialog's buttons), however late the pages were
    // made. Hidden pages are passed over by Tab on its own.
    std::vector<QWidget*> strip = FocusableIn(m_tabBar);
    if (strip.empty()) return;
    QWidget* last = strip.back();
    for (const Page& page : m_pages) {
        if (!page.window) continue;
        for (QWidget* w : FocusableIn(page.window)) {
            QWidget::setTabOrder(last, w);
            last = w;
        }
    }
}

void CPageTabCtrl::TurnPage(int step)
{
    const int count = GetItemCount();
    if (count < 2) return;
    int index = GetCurSel();
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (m_tabBar->isTabEnabled(index)) break;
    }
    SetCurSel(index);
}

QWidget* CPageTabCtrl::FocusedIn(const QWidget* page) const
{
    QWidget* focus = window()->focusWidget();
    return focus && page->isAncestorOf(focus) ? focus : nullptr;
}

void CPageTabCtrl::OnSelectionChanged(int index)
{
    const int previous = m_nCurrent;
    if (previous >= 0 && previous < static_cast<int>(m_pages.size())) {
        Page& left = m_pages[static_cast<size_t>(previous)];
        OnPageDeactivating(previous, left.value);
        if (left.window) {
            if (QWidget* focus = FocusedIn(left.window)) left.focus = focus;
            left.window->hide();
        }
    }
    m_nCurrent = index;
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
    Page& shown = m_pages[static_cast<size_t>(index)];
    if (shown.window) {
        PlacePage(index);
        shown.window->show();
        // Turned by the keyboard on the strip, the strip keeps the focus for
        // the next turn.
        if (shown.focus && !m_tabBar->hasFocus()) shown.focus->setFocus(Qt::TabFocusReason);
    }
    OnPageActivated(index, shown.value);
}

int CPageTabCtrl::TabBandSize() const
{
    return IsVertical() ? m_tabBar->sizeHint().width() : m_tabBar->sizeHint().height();
}

void CPageTabCtrl::PlacePage(int index)
{
    QWidget* page = GetPage(index);
    if (!page) return;
    // The band of tabs is as deep as the page's own tab, once per row (the
    // strip keeps its tabs on one row).
    const QRect item = m_tabBar->tabRect(index);
    const int rows = 1;
    const bool far = (m_dwStyle & TCS_BOTTOM) != 0;
    if (IsVertical()) {
        const int band = item.width() * rows;
        page->setGeometry(far ? 4 : band + 4, 6, width() - band - 8, height() - 12);
    } else {
        const int band = item.height() * rows;
        page->setGeometry(4, far ? 6 : band + 6, width() - 8, height() - band - 12);
    }
}

QSize CPageTabCtrl::AroundPage(const QSize& page, const QSize& strip) const
{
    // The margins PlacePage leaves round a page.
    const int band = TabBandSize();
    if (IsVertical()) return {page.width() + band + 8, std::max(page.height() + 12, strip.height())};
    return {std::max(page.width() + 8, strip.width()), page.height() + band + 12};
}

QSize CPageTabCtrl::sizeHint() const
{
    QSize page(0, 0);
    for (const Page& p : m_pages)
        if (p.window) page = page.expandedTo(p.window->sizeHint());
    return AroundPage(page, m_tabBar->sizeHint());
}

QSize CPageTabCtrl::minimumSizeHint() const
{
    QSize page(0, 0);
    for (const Page& p : m_pages)
        if (p.window) page = page.expandedTo(p.window->minimumSizeHint());
    return AroundPage(page, m_tabBar->minimumSizeHint());
}

void CPageTabCtrl::LayOut()
{
    const int band = TabBandSize();
    const bool far = (m_dwStyle & TCS_BOTTOM) != 0;
    if (IsVertical())
        m_tabBar->setGeometry(far ? width() - band : 0, 0, band, height());
    else
        m_tabBar->setGeometry(0, far ? height() - band : 0, width(), band);
    if (width() <= 0 || height() <= 0) return;
    for (int index = 0; index < static_cast<int>(m_pages.size()); ++index) PlacePage(index);
}

void CPageTabCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void CPageTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame runs round the pages and meets the strip on its side.
    const int band = TabBandSize() - 1;
    const bool far = (m_dwStyle & TCS_BOTTOM) != 0;
    if (IsVertical())
        frame.rect = far ? QRect(0, 0, width() - band, height()) : QRect(band, 0, width() - band, height());
    else
        frame.rect = far ? QRect(0, 0, width(), height() - band) : QRect(0, band, width(), height() - band);
    frame.tabBarSize = m_tabBar->sizeHint();
    frame.shape = m_tabBar->shape();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

bool CPageTabCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tabBar && GetPage(m_nCurrent)) {
        Page& current = m_pages[static_cast<size_t>(m_nCurrent)];
        if (event->type() == QEvent::FocusIn) {
            // The tab strip hands the focus on at once to the current page,
            // unless Tab brought it there: then it stays, so that the
            // keyboard can turn the pages.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && current.focus &&
                current.window->isVisible())
                current.focus->setFocus(Qt::TabFocusReason);
        } else if (event->type() == QEvent::FocusOut) {
            // Where the focus went from the strip into the page is where the
            // page is taken up again. Nothing is known when it left the
            // program.
            QWidget* now = QApplication::focusWidget();
            if (now && current.window->isAncestorOf(now)) current.focus = now;
        }
    }
    return QWidget::eventFilter(watched, event);
}
