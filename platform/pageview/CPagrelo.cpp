#include "CPagrelo.h"

#include "PageCache.h"
#include "PageDocument.h"
#include "PageRenderer.h"
#include "ViewHistory.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace pageview;

namespace {
// Enough for the shown page and a few neighbours at a high zoom, small
// enough that paging through a long document stays within bounds.
constexpr qint64 kDefaultCacheBytes = qint64(160) << 20;
// Pages with more device pixels than this show the part in view first: a
// whole page at a high zoom takes long enough to be seen blank.
constexpr qint64 kRegionFirstPixels = 4'000'000;
constexpr int kScrollStep = 40;  // pixels per wheel notch and per arrow key
const QColor kBackground(0x80, 0x80, 0x80);
}  // namespace

CPagrelo::CPagrelo(QWidget* parent)
    : QAbstractScrollArea(parent),
      m_cache(std::make_unique<PageCache>(kDefaultCacheBytes)),
      m_history(std::make_unique<ViewHistory>()),
      m_dialogs(std::make_unique<CPagreloDialogs>())
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
    // Key releases of the overlays (children of the page image window) must
    // reach the view too, so the filter sits on the application and picks
    // this view's own widgets out.
    qApp->installEventFilter(this);
}

CPagrelo::~CPagrelo()
{
    qApp->removeEventFilter(this);
    m_renderer.reset();
}

// ---------------------------------------------------------------- document

int CPagrelo::GetPageCount() const
{
    return m_doc ? m_doc->PageCount() : 0;
}

void CPagrelo::ClearDocument()
{
    m_doc.reset();
    if (m_renderer) m_renderer->SetDocument(nullptr);
    m_cache->Clear();
    m_standInPage = -1;
    m_standIn = QImage();
    ForgetDocumentState();
}

void CPagrelo::ForgetDocumentState()
{
    m_failed.clear();
    m_partPage = -1;
    m_partImage = QImage();
    m_words.clear();
    m_selection = QRectF();
    m_found = QRectF();
    m_findPage = m_findIndex = -1;
}

void CPagrelo::EnsureRenderer()
{
    if (m_renderer || m_stopped) return;
    m_renderer = std::make_unique<PageRenderer>(
        m_doc, [this](const RenderJob& job, const QImage& image) { Rendered(job, image); },
        [this](std::shared_ptr<PageDocument> doc, const QString& error, bool latest) {
            Reopened(std::move(doc), error, latest);
        });
}

bool CPagrelo::Adopt(std::shared_ptr<PageDocument> doc)
{
    ClearDocument();
    if (!doc) return false;
    m_doc = std::move(doc);
    EnsureRenderer();
    if (m_renderer) m_renderer->SetDocument(m_doc);
    return true;
}

bool CPagrelo::LoadFile(const QString& path)
{
    QString error;
    std::shared_ptr<PageDocument> doc = PageDocument::FromFile(path, &error);
    const bool ok = LoadFile(path, std::move(doc));
    if (!ok) m_lastError = error;
    return ok;
}

bool CPagrelo::LoadFile(const QString& path, std::shared_ptr<PageDocument> opened)
{
    m_path = path;
    m_history->Clear();
    m_lastError.clear();
    if (!opened) m_lastError = QStringLiteral("no document was opened");
    // A reading of the previous file still under way is of no use now.
    if (m_renderer) m_renderer->ForgetReopen();
    m_reloading = false;
    m_changedAll = false;
    m_changedPages.clear();
    const bool ok = Adopt(std::move(opened));
    m_page = 0;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    // A first page rendered before the view was shown is shown at once.
    if (m_doc) {
        const double dpi = RenderDpi(m_zoom);
        if (QImage kept = m_doc->TakeKeptRendering(m_page, dpi); !kept.isNull())
            m_cache->Insert(KeyFor(m_page, dpi), kept);
    }
    if (!m_stopped) {
        OnPageCountChanged(GetPageCount());
        OnPageChanged(m_page);
    }
    RequestRender();
    viewport()->update();
    return ok;
}

bool CPagrelo::Redisplay(int changedPage)
{
    if (m_path.isEmpty() || m_stopped) return false;
    if (!QFileInfo(m_path).isFile()) {
        m_lastError = QStringLiteral("cannot open %1").arg(m_path);
        return false;
    }
    if (changedPage == kAllPages)
        m_changedAll = true;
    else if (changedPage != kNoPage)
        m_changedPages.insert(changedPage);
    EnsureRenderer();
    m_reloading = true;
    m_renderer->Reopen(m_path);
    SetBusy(true);
    return true;
}

void CPagrelo::Reopened(std::shared_ptr<PageDocument> doc, const QString& error, bool latest)
{
    m_reloading = !latest;
    if (!doc) {
        // The view goes on with what it shows; what changed stays to be
        // dropped when the file can be read again.
        m_lastError = error;
        RequestRender();
        return;
    }
    const int oldCount = GetPageCount();
    const QPoint scroll = GetScrollPosition();
    // What the user sees now stays until the page is rendered anew.
    QImage shown = m_cache->Find(KeyFor(m_page, RenderDpi(m_zoom)));
    if (shown.isNull()) shown = m_cache->AnyOfPage(m_page);
    if (shown.isNull() && m_standInPage == m_page) shown = m_standIn;

    m_doc = std::move(doc);
    m_renderer->SetDocument(m_doc);
    const int count = GetPageCount();
    if (m_changedAll || count != oldCount) {
        m_cache->Clear();
    } else {
        for (int page : m_changedPages) m_cache->RemovePage(page);
    }
    m_changedAll = false;
    m_changedPages.clear();
    ForgetDocumentState();

    const int page = std::clamp(m_page, 0, std::max(0, count - 1));
    const bool pageMoved = page != m_page;
    m_page = page;
    m_standInPage = shown.isNull() ? -1 : m_page;
    m_standIn = shown;
    UpdateScrollBars();
    horizontalScrollBar()->setValue(scroll.x());
    verticalScrollBar()->setValue(scroll.y());
    if (!m_stopped && count != oldCount) OnPageCountChanged(count);
    if (!m_stopped && pageMoved) OnPageChanged(m_page);
    RequestRender();
    viewport()->update();
}

// -------------------------------------------------------------- navigation

void CPagrelo::MoveTo(int page, QPoint scroll)
{
    const int count = GetPageCount();
    if (count <= 0) return;
    page = std::clamp(page, 0, count - 1);
    const bool changed = page != m_page;
    m_page = page;
    m_selection = QRectF();
    UpdateScrollBars();
    horizontalScrollBar()->setValue(scroll.x());
    verticalScrollBar()->setValue(scroll.y());
    if (changed && !m_stopped) OnPageChanged(m_page);
    RequestRender();
    viewport()->update();
}

void CPagrelo::GotoPage(int page)
{
    if (GetPageCount() <= 0) return;
    m_history->Leave({m_page, m_zoom, GetScrollPosition()});
    MoveTo(page, {0, 0});
}

void CPagrelo::PagePrev()
{
    if (m_page > 0) GotoPage(m_page - 1);
}

void CPagrelo::PageNext()
{
    if (m_page + 1 < GetPageCount()) GotoPage(m_page + 1);
}

bool CPagrelo::TurnToPage(int page)
{
    if (page != m_page && !OnLeavingPage()) return false;
    GotoPage(page);
    return true;
}

void CPagrelo::ShowView(int page, double zoom, QPoint scroll)
{
    m_zoom = ClampZoom(zoom);
    MoveTo(page, scroll);
}

void CPagrelo::Back()
{
    if (auto view = m_history->Back({m_page, m_zoom, GetScrollPosition()}))
        ShowView(view->page, view->zoom, view->scroll);
}

void CPagrelo::Forward()
{
    if (auto view = m_history->Forward({m_page, m_zoom, GetScrollPosition()}))
        ShowView(view->page, view->zoom, view->scroll);
}

// -------------------------------------------------------------------- zoom

void CPagrelo::ZoomIn()
{
    SetZoom(ZoomStepIn(m_zoom));
}

void CPagrelo::ZoomOut()
{
    SetZoom(ZoomStepOut(m_zoom));
}

void CPagrelo::SetZoom(double zoom)
{
    zoom = ClampZoom(zoom);
    if (zoom == m_zoom) return;
    // Keep the spot in the middle of the view where it was.
    const QSize view = viewport()->size();
    const QPointF centre = QPointF(GetScrollPosition()) + QPointF(view.width() / 2.0, view.height() / 2.0);
    const double ratio = zoom / m_zoom;
    m_zoom = zoom;
    UpdateScrollBars();
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(centre.x() * ratio - view.width() / 2.0)));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(centre.y() * ratio - view.height() / 2.0)));
    RequestRender();
    viewport()->update();
}

// --------------------------------------------------------------- scrolling

QPoint CPagrelo::GetScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CPagrelo::SetScrollPosition(QPoint delta)
{
    // The scroll bars clamp to the page; the sum must not wrap before they do.
    auto add = [](int value, int by) {
        return static_cast<int>(std::clamp<long long>(
            static_cast<long long>(value) + by, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    horizontalScrollBar()->setValue(add(horizontalScrollBar()->value(), delta.x()));
    verticalScrollBar()->setValue(add(verticalScrollBar()->value(), delta.y()));
}

QWidget* CPagrelo::GetImgHwnd() const
{
    return viewport();
}

PageLayout CPagrelo::Layout() const
{
    PageLayout layout;
    layout.pagePoints = m_doc ? m_doc->PageSizePoints(m_page) : QSizeF();
    layout.zoom = m_zoom;
    layout.viewport = viewport()->size();
    layout.scroll = GetScrollPosition();
    return layout;
}

void CPagrelo::UpdateScrollBars()
{
    const PageLayout layout = Layout();
    const QSize range = layout.ScrollRange();
    horizontalScrollBar()->setRange(0, range.width());
    verticalScrollBar()->setRange(0, range.height());
    horizontalScrollBar()->setPageStep(std::max(1, layout.viewport.width()));
    verticalScrollBar()->setPageStep(std::max(1, layout.viewport.height()));
}

void CPagrelo::scrollContentsBy(int, int)
{
    // Repaint instead of moving the pixels: moving them would carry the
    // overlay children along, and the hooks place those themselves.
    viewport()->update();
}

void CPagrelo::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    if (!m_stopped) OnSize(size());
}

void CPagrelo::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (!m_initialised) OnInitialUpdate();
    m_initialised = true;
    UpdateScrollBars();
}

// --------------------------------------------------------------- rendering

double CPagrelo::DevicePixelRatio() const
{
    return std::max(1.0, viewport()->devicePixelRatioF());
}

double CPagrelo::RenderDpi(double zoom) const
{
    return ResolutionAt(zoom) * DevicePixelRatio();
}

void CPagrelo::RequestRender()
{
    if (m_reloading && !m_stopped) {
        // Pages of the document being replaced would be thrown away.
        SetBusy(true);
        return;
    }
    if (!m_renderer || !m_doc || m_stopped) {
        SetBusy(false);
        return;
    }
    const double dpi = RenderDpi(m_zoom);
    auto wanted = [&](int page) {
        const RenderKey key = KeyFor(page, dpi);
        return page >= 0 && page < GetPageCount() && !m_cache->Contains(key) &&
               std::find(m_failed.begin(), m_failed.end(), key) == m_failed.end();
    };
    m_cache->Pin(KeyFor(m_page, dpi));
    // The shown page first, then the pages the user most likely turns to,
    // as long as all three fit the cache together: a neighbour that pushed
    // another out would be rendered again and again.
    // Divided rather than multiplied: a page of absurd size has a pixel
    // count that three 4-byte images of would not fit 64 bits.
    const qint64 pixels = PixelCount(DevicePixels(Layout().PagePixels(), DevicePixelRatio()));
    const bool roomForNeighbours = pixels <= m_cache->MaxBytes() / (3 * 4);
    std::vector<RenderJob> jobs;
    if (wanted(m_page) && pixels > kRegionFirstPixels) {
        const QRect visible = VisibleRegion();
        const bool partShown =
            m_partPage == m_page && m_partMilliDpi == KeyFor(m_page, dpi).milliDpi && m_partRegion.contains(visible);
        if (!visible.isEmpty() && !partShown) jobs.push_back({m_page, dpi, visible});
    }
    for (int page : {m_page, m_page + 1, m_page - 1})
        if (wanted(page) && (page == m_page || roomForNeighbours)) jobs.push_back({page, dpi, QRect()});
    SetBusy(wanted(m_page));
    m_renderer->Request(std::move(jobs));
}

QRect CPagrelo::VisibleRegion() const
{
    const PageLayout layout = Layout();
    const QRect page = layout.PageRect();
    const QRectF inPage = QRectF(viewport()->rect().intersected(page).translated(-page.topLeft()));
    const double dpr = DevicePixelRatio();
    const QRect whole(QPoint(0, 0), DevicePixels(layout.PagePixels(), dpr));
    return QRectF(inPage.topLeft() * dpr, inPage.size() * dpr).toAlignedRect().intersected(whole);
}

void CPagrelo::Rendered(const RenderJob& job, const QImage& image)
{
    const RenderKey key = job.Key();
    if (!job.region.isEmpty()) {
        if (!image.isNull() && job.page == m_page && !m_cache->Contains(key)) {
            m_partPage = job.page;
            m_partMilliDpi = key.milliDpi;
            m_partRegion = job.region;
            m_partImage = image;
            viewport()->update();
        }
        return;
    }
    if (key.page == m_partPage && key.milliDpi == m_partMilliDpi) {
        m_partPage = -1;
        m_partImage = QImage();
    }
    if (key.page == m_standInPage) {
        m_standInPage = -1;
        m_standIn = QImage();
    }
    if (image.isNull())
        m_failed.push_back(key);
    else
        m_cache->Insert(key, image);
    if (key.page == m_page) {
        // It may be a rendering for a zoom already left: asking again settles
        // whether the page as it should be shown is still under way.
        RequestRender();
        viewport()->update();
    }
}

bool CPagrelo::IsIdle() const
{
    return !m_reloading && (!m_renderer || !m_renderer->Working());
}

void CPagrelo::SetBusy(bool busy)
{
    if (busy == m_busy) return;
    m_busy = busy;
    if (!m_stopped) OnBusy(busy);
}

void CPagrelo::SetCacheLimit(qint64 bytes)
{
    m_cache = std::make_unique<PageCache>(bytes);
    RequestRender();
}

qint64 CPagrelo::GetCacheLimit() const
{
    return m_cache->MaxBytes();
}

qint64 CPagrelo::GetCacheBytes() const
{
    return m_cache->Bytes();
}

QImage CPagrelo::RenderNow(int page, double dpi)
{
    const RenderKey key = KeyFor(page, dpi);
    QImage image = m_cache->Find(key);
    if (image.isNull() && m_doc) image = m_doc->Render(page, dpi);
    return image;
}

void CPagrelo::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kBackground);
    if (!m_doc || GetPageCount() <= 0 || m_stopped) return;
    const PageLayout layout = Layout();
    const QRect pageRect = layout.PageRect();
    const RenderKey key = KeyFor(m_page, RenderDpi(m_zoom));
    QImage image = m_cache->Find(key);
    if (image.isNull()) image = m_cache->AnyOfPage(m_page);  // scaled stand-in until the right one comes
    if (image.isNull() && m_standInPage == m_page) image = m_standIn;
    if (image.isNull()) {
        painter.fillRect(pageRect, Qt::white);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(pageRect), image, QRectF(image.rect()));
    }
    if (!m_cache->Contains(key) && m_partPage == m_page && m_partMilliDpi == key.milliDpi) {
        const double dpr = DevicePixelRatio();
        const QRectF at(QPointF(pageRect.topLeft()) + QPointF(m_partRegion.topLeft()) / dpr,
                        QSizeF(m_partRegion.size()) / dpr);
        painter.drawImage(at, m_partImage);
    }
    if (m_busy || !m_cache->Contains(key)) RequestRender();

    const QColor highlight(0x33, 0x66, 0xff, 90);
    if (!m_found.isNull() && m_findPage == m_page)
        painter.fillRect(layout.TopLeftPointsToView(m_found), QColor(0xff, 0xcc, 0x00, 110));
    if (!m_selection.isNull())
        for (const PageWord& word : WordsOf(m_page))
            if (word.box.intersects(m_selection)) painter.fillRect(layout.TopLeftPointsToView(word.box), highlight);

    const double dpi = ResolutionAt(m_zoom);
    OnPageDrawn(painter, QPoint(0, 0), pageRect, layout.PagePixels(), QSizeF(dpi, dpi), m_page);
}

// ------------------------------------------------------------------- input

PageMouse CPagrelo::MouseAt(const QMouseEvent& event) const
{
    const QPoint view = event.position().toPoint();
    return {ViewToPage(event.position()), view, event.buttons(), event.modifiers()};
}

void CPagrelo::mousePressEvent(QMouseEvent* event)
{
    if (m_stopped) return;
    const PageMouse mouse = MouseAt(*event);
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(mouse);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(mouse);
}

void CPagrelo::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_stopped) return;
    const PageMouse mouse = MouseAt(*event);
    if (event->button() == Qt::LeftButton) {
        // Ended here, not in the hook: the document view does not call the
        // base hook on release.
        m_selecting = false;
        OnLButtonUp(mouse);
    } else if (event->button() == Qt::RightButton) {
        OnRButtonUp(mouse);
    }
}

void CPagrelo::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_stopped) OnMouseMove(MouseAt(*event));
}

void CPagrelo::wheelEvent(QWheelEvent* event)
{
    if (m_stopped) return;
    const int delta = event->angleDelta().y();
    if (OnMouseWheel(event->modifiers(), delta, event->position().toPoint()))
        event->accept();
    else
        event->ignore();
}

void CPagrelo::keyPressEvent(QKeyEvent* event)
{
    if (m_stopped || GetPageCount() <= 0) return QAbstractScrollArea::keyPressEvent(event);
    if (event->matches(QKeySequence::Copy) && !m_selection.isNull()) {
        QApplication::clipboard()->setText(GetSelectedText());
        return;
    }
    switch (event->key()) {
        case Qt::Key_PageDown:
            if (m_page + 1 < GetPageCount()) TurnToPage(m_page + 1);
            return;
        case Qt::Key_PageUp:
            if (m_page > 0) TurnToPage(m_page - 1);
            return;
        case Qt::Key_Home:
            if (event->modifiers() & Qt::ControlModifier) {
                TurnToPage(0);
                return;
            }
            break;
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier) {
                TurnToPage(GetPageCount() - 1);
                return;
            }
            break;
        default:
            break;
    }
    QAbstractScrollArea::keyPressEvent(event);  // arrows scroll
}

bool CPagrelo::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    auto* widget = qobject_cast<QWidget*>(watched);
    // The window system hands a key to the top-level window first, which
    // passes the same event on to the focus widget: only widgets count.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && !m_stopped && widget) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key event not taken by its widget travels up to the parents and
        // passes this filter once per widget: only the widget it came to
        // first counts.
        const bool seen = key == m_lastKeyEvent && type == m_lastKeyEventType && key->key() == m_lastKeyEventKey &&
                          key->timestamp() == m_lastKeyEventTime;
        if (!seen && !key->isAutoRepeat()) {
            m_lastKeyEvent = key;
            m_lastKeyEventType = type;
            m_lastKeyEventKey = key->key();
            m_lastKeyEventTime = key->timestamp();
            const bool here = widget == this || isAncestorOf(widget);
            // A release counts only after its own press came here: the Enter
            // that confirmed a dialog is let go over the view once the dialog
            // has closed.
            const bool pressedHere = m_keysDown.remove(key->key());
            if (type == QEvent::KeyPress && here) m_keysDown.insert(key->key());
            if (type == QEvent::KeyRelease && here && pressedHere) OnKeyUp(key->key(), key->modifiers());
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CPagrelo::StopWinProc()
{
    m_stopped = true;
    m_renderer.reset();
    qApp->removeEventFilter(this);
}

// ------------------------------------------------------------------- hooks

void CPagrelo::OnBusy(bool) {}
void CPagrelo::OnPageCountChanged(int) {}
void CPagrelo::OnPageChanged(int) {}

bool CPagrelo::OnLeavingPage()
{
    return true;
}

void CPagrelo::OnRButtonDown(const PageMouse&) {}
void CPagrelo::OnRButtonUp(const PageMouse&) {}
void CPagrelo::OnLButtonUp(const PageMouse&) {}
void CPagrelo::OnPageDrawn(QPainter&, QPoint, const QRect&, QSize, QSizeF, int) {}
void CPagrelo::OnKeyUp(int, Qt::KeyboardModifiers) {}
void CPagrelo::OnSize(QSize) {}

void CPagrelo::OnLButtonDown(const PageMouse& mouse)
{
    if (!m_allowSelection || GetPageCount() <= 0) return;
    const QSizeF size = m_doc->PageSizePoints(m_page);
    m_selecting = true;
    m_selectFrom = QPointF(mouse.pagePoint.x(), size.height() - mouse.pagePoint.y());
    m_selection = QRectF();
    viewport()->update();
}

void CPagrelo::OnMouseMove(const PageMouse& mouse)
{
    if (!m_selecting || !(mouse.buttons & Qt::LeftButton) || GetPageCount() <= 0) return;
    const QSizeF size = m_doc->PageSizePoints(m_page);
    const QPointF to(mouse.pagePoint.x(), size.height() - mouse.pagePoint.y());
    m_selection = QRectF(m_selectFrom, to).normalized();
    viewport()->update();
}

bool CPagrelo::OnMouseWheel(Qt::KeyboardModifiers modifiers, int delta, QPoint)
{
    if (GetPageCount() <= 0 || delta == 0) return false;
    if (modifiers == Qt::ControlModifier) {
        delta > 0 ? ZoomIn() : ZoomOut();
        return true;
    }
    QScrollBar* bar = (modifiers & Qt::ShiftModifier) ? horizontalScrollBar() : verticalScrollBar();
    const int step = -delta * kScrollStep / 120;
    // At either end of the page the wheel turns to the next or previous one,
    // as a reader expects from a long document.
    if (bar == verticalScrollBar() && step > 0 && bar->value() >= bar->maximum() && m_page + 1 < GetPageCount()) {
        TurnToPage(m_page + 1);
        return true;
    }
    if (bar == verticalScrollBar() && step < 0 && bar->value() <= bar->minimum() && m_page > 0) {
        if (TurnToPage(m_page - 1)) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        return true;
    }
    bar->setValue(bar->value() + (step == 0 ? (delta > 0 ? -1 : 1) : step));
    return true;
}
