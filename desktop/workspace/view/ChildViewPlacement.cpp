// Where the tool windows sit over the page: after every paint the rectangle
// tools' windows are put over their rectangles, on the page they were drawn
// on, and parked out of sight on every other page; the ink overlay covers the
// whole page, and the ink frame is drawn around it at 100 %.
#include "ChildView.h"

#include "DrawPreview.h"
#include "ScreenUnits.h"
#include "SignaturePreview.h"
#include "StrokePainter.h"
#include "TextPreview.h"

#include <QPainter>
#include <QTimer>

#include <cmath>
#include <cstdio>

double CChildView::PageHeightMm() const
{
    const double height = quorvix::PageHeightMm(m_szPage.height(), m_szPageResolution.height());
    if (height > 0) return height;
    // Nothing drawn yet: the page as the page view lays it out.
    return Layout().pagePoints.height() * quorvix::kMmPerInch / quorvix::kPointsPerInch;
}

QRect CChildView::InkOverlayRect() const
{
    return Layout().PageRect();
}

void CChildView::PlaceInkOverlay()
{
    CDrawPreview* ink = m_tools.Ink();
    if (!ink) return;
    ink->setGeometry(InkOverlayRect());
    ink->raise();
}

void CChildView::OnSize(QSize)
{
    PlaceInkOverlay();
}

void CChildView::OnPageDrawn(QPainter& painter, QPoint origin, const QRect& pageRect, QSize pageSize, QSizeF resolution,
                             int page)
{
    m_szPage = pageSize;
    m_szPageResolution = resolution;
    PlaceRectangleOverlays(page);
    // The page image window does not carry its children along when the page
    // scrolls, so the ink window follows the page here; a parked (hidden)
    // one stays parked.
    if (m_tools.IsShown(ToolWindow::Ink) && m_tools.Ink()->geometry() != InkOverlayRect()) PlaceInkOverlay();
    DrawAppliedInk(painter, origin, pageRect, page);
    if (!m_tools.Rect(ToolWindow::Ink).IsRectEmpty() && GetZoom() == 1.0f) DrawInkFrame(painter, origin, pageRect);
    ReportFirstPage();
    // With a document on screen the signing library is read into memory on
    // a worker, so that the first edit does not wait for the loader.
    if (!IsBusy()) m_document.LoadSigningLibraryAhead();
    // Once the page is on screen, the opened document's bytes are copied to
    // work on, after this paint reaches the screen.
    if (!IsBusy() && m_documentCommands.TakeOpeningToFinish()) {
        QTimer::singleShot(0, this, [this] { m_documentCommands.FinishOpening(); });
    }
}

void CChildView::ReportFirstPage() const
{
    // Benchmarks time the program from its start to the first page on
    // screen; they ask for this one line. Not busy: the page is rendered,
    // not a blank stand-in.
    static const bool wanted = qEnvironmentVariableIsSet("QUORVIX_REPORT_FIRST_PAGE");
    static bool reported = false;
    if (!wanted || reported || IsBusy()) return;
    reported = true;
    std::fputs("quorvix: first page painted\n", stderr);
    std::fflush(stderr);
}

void CChildView::PlaceRectangleOverlays(int page)
{
    // At most one rectangle is set at a time: the first one found counts.
    const std::optional<ToolWindow> found = m_tools.PlacedRectangle();
    if (!found) return;

    const double zoom = GetZoom();
    const quorvix::MmRect rc = m_tools.Rect(*found);
    // Unclipped: a rectangle partly scrolled off keeps its place on the page,
    // and the page image window clips the window itself.
    const QRect at = quorvix::MmRectToView(rc, zoom, Layout().Origin(), m_nLogPixelsX);
    if (*found == ToolWindow::Signature && m_tools.Signature()) {
        // Its size over the rectangle too: parked on another page, the
        // window still writes what it shows over its rectangle.
        m_tools.Signature()->SetPlacement(quorvix::MmToPixels(rc.left, 1.0, m_nLogPixelsX),
                                          quorvix::MmToPixels(rc.top, 1.0, m_nLogPixelsX), static_cast<float>(zoom),
                                          at.size());
    }
    IToolWindow* tool = m_tools.Window(*found);
    if (!tool) return;
    QWidget& window = tool->Widget();
    if (page == m_tools.OverlayPage()) {
        if (window.geometry() != at) window.setGeometry(at);
        window.raise();
        if (*found == ToolWindow::Text) {
            m_tools.Text()->SetZoom(static_cast<float>(zoom));
            m_tools.Text()->SetBoxEdges(rc.left, rc.top);
        }
    } else if (window.geometry() != QRect(0, 0, 1, 1)) {
        ParkToolWindow(window);
    }
}

void CChildView::DrawInkFrame(QPainter& painter, QPoint origin, const QRect& pageRect)
{
    painter.save();
    painter.resetTransform();
    painter.translate(pageRect.topLeft() - origin);
    // 0xFF0000 as the system keeps colours (0x00BBGGRR): blue.
    QPen pen(QColor(0x00, 0x00, 0xFF));
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const quorvix::MmRect frame = m_tools.Rect(ToolWindow::Ink);
    const QPoint corners[] = {
        {frame.left, frame.top},    {frame.right, frame.top}, {frame.right, frame.bottom},
        {frame.left, frame.bottom}, {frame.left, frame.top},
    };
    painter.drawPolyline(corners, 5);
    painter.restore();
}

void CChildView::ShowEditedPage(ToolWindow window, int page)
{
    if (window == ToolWindow::Signature) m_signing.OnSignatureWritten();
    // Until the page is rendered again from the document, the rendering
    // from before the edit stays on screen: ink just written stays over it
    // as its window showed it, so it never goes away in between.
    if (Redisplay(page) && window == ToolWindow::Ink && IsBusy()) KeepAppliedInk(page);
}

void CChildView::KeepAppliedInk(int page)
{
    CDrawPreview* window = m_tools.Ink();
    if (!window) return;
    // The strokes are page pixels at 100 %; the page is kept as shown now,
    // whatever the overlay's own size (a hidden one may be parked).
    const double ratio = GetImgHwnd()->devicePixelRatioF();
    QImage ink(InkOverlayRect().size() * ratio, QImage::Format_ARGB32_Premultiplied);
    ink.setDevicePixelRatio(ratio);
    ink.fill(Qt::transparent);
    {
        QPainter painter(&ink);
        // What went into the document: the strokes, not one still under the pen.
        const quorvix::CStrokeList& strokes = window->GetStrokes();
        for (auto position = strokes.GetHeadPosition(); position;)
            quorvix::DrawStroke(painter, *strokes.GetNext(position), 0, 0, GetZoom());
    }
    m_appliedInk = std::move(ink);
    m_nAppliedInkPage = page;
    m_fAppliedInkZoom = GetZoom();
}

void CChildView::DrawAppliedInk(QPainter& painter, QPoint origin, const QRect& pageRect, int page)
{
    if (m_appliedInk.isNull()) return;
    // Drawn with the page, so it scrolls with it; at another zoom it would
    // lie beside the strokes it stands for.
    // This paint already leaves it out, so no further one is asked for.
    if (page != m_nAppliedInkPage || GetZoom() != m_fAppliedInkZoom) {
        m_appliedInk = QImage();
        return;
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(pageRect.topLeft() - origin, m_appliedInk);
    painter.restore();
}

void CChildView::DropAppliedInk()
{
    if (m_appliedInk.isNull()) return;
    m_appliedInk = QImage();
    GetImgHwnd()->update();
}

void CChildView::OnBusy(bool busy)
{
    // The page is shown again, with the ink rendered from the document, or
    // could not be read again: either way the kept ink has had its time.
    if (!busy) DropAppliedInk();
}
