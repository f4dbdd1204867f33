/*
 * Shows the strokes of the shared InkContent and edits them with the mouse. In draw mode the
 * press, moves and release go through m_capture, and the release hands it the stroke list. In
 * erase mode a press removes one stroke whose box holds the point. Each new segment repaints only
 * the rectangle around it. MakeEdit turns the strokes into ink text in page points and wraps it in
 * a DocumentEdit that writes it through InsertInk on the given page.
 */
#include "DrawPreview.h"

#include "DocumentAuthor.h"
#include "IconResources.h"
#include "OverlayInkText.h"
#include "StrokePainter.h"
#include "ViewSettings.h"

#include <QMouseEvent>
#include <QPainter>

using quorvix::CStroke;
using quorvix::InkPoint;

CDrawPreview::CDrawPreview(QWidget* parent, InkContent& content, const quorvix::ViewSettings& settings)
    : QWidget(parent),
      m_content(content),
      m_hCursorDraw(quorvix::LoadCursorResource(quorvix::IDC_PEN)),
      m_hCursorErase(quorvix::LoadCursorResource(quorvix::IDC_ERASER))
{
    setWindowTitle(QStringLiteral("DrawPreview"));
    // Nothing of the page below is hidden: only the ink is painted.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // This is only a token size; the view lays the overlay over the page.
    resize(8, 8);
    LoadPenSettings(settings);
    ApplyModeCursor();
}

CDrawPreview::~CDrawPreview()
{
    // A stroke still being drawn is cancelled so the capture does not outlive the window half
    // done.
    m_capture.Cancel();
}

void CDrawPreview::LoadPenSettings(const quorvix::ViewSettings& settings)
{
    m_crPen = settings.m_crPenColor;
    m_nPenWidth = settings.m_nPenWidth;
}

void CDrawPreview::ShowDrawMode()
{
    m_nMode = kDrawMode;
    ApplyModeCursor();
    Reshow();
}

void CDrawPreview::ShowEraseMode()
{
    m_nMode = kEraseMode;
    ApplyModeCursor();
    Reshow();
}

void CDrawPreview::ApplyModeCursor()
{
    setCursor(m_nMode == kDrawMode ? m_hCursorDraw : m_hCursorErase);
}

void CDrawPreview::Reshow()
{
    show();
    update();
}

void CDrawPreview::Clear()
{
    m_content.Clear();
    Reshow();
}

void CDrawPreview::EmptyContent()
{
    // Unlike Clear, this does not show the window, so a hidden overlay stays hidden.
    m_content.Clear();
    update();
}

ToolEdit CDrawPreview::MakeEdit(const ToolEditPlace& place)
{
    const QString inkText = GetInkText();
    // When there are no strokes, or the ink text comes out empty, there is no edit at all rather
    // than an empty ink write.
    if (inkText.isEmpty()) return std::nullopt;
    DocumentEdit edit;
    edit.m_kind = EditKind::Ink;
    // Plain ink: no record, so no header and no key.
    edit.m_write = [inkText, page = place.page](CSigningLibrary& library, const QString& input, const QString& output) {
        return library.InsertInk(input, output, page, 0, inkText, quorvix::kDocumentAuthor, QString(), QString());
    };
    return edit;
}

QString CDrawPreview::GetInkText()
{
    // The overlay lies over the page at 100 %, so a pixel is a page pixel.
    m_strInkText = quorvix::WriteMappedInkText(m_content.strokes, [](InkPoint p) {
        return InkPoint{quorvix::PixelToPoint(p.x), quorvix::PixelToPoint(p.y)};
    });
    return m_strInkText;
}

bool CDrawPreview::EraseStrokeAt(int x, int y)
{
    for (auto position = m_content.strokes.GetHeadPosition(); position;) {
        // This keeps the position of the stroke just read, because GetNext moves position past it
        // and RemoveAt needs the earlier one.
        const auto here = position;
        const CStroke* stroke = m_content.strokes.GetNext(position);
        const quorvix::InkRect box = stroke->GetBoundingRect();
        // The first match in list order is removed and the loop stops, so overlapping strokes go
        // one per press.
        if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) {
            m_content.strokes.RemoveAt(here);
            return true;
        }
    }
    return false;
}

void CDrawPreview::UpdateSegment(QPoint from, QPoint to)
{
    const CStroke* stroke = m_capture.Current();
    // Example: pen width 3 widens the rectangle by 5 pixels on each side; with no stroke in
    // progress the margin is 4.
    const int margin = stroke ? int(stroke->m_nPenWidth) + 2 : 4;
    // The rectangle is normalized because the segment may run up or left, which would make it
    // empty.
    update(QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin));
}

void CDrawPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (auto position = m_content.strokes.GetHeadPosition(); position;)
        quorvix::DrawStroke(painter, *m_content.strokes.GetNext(position), 0, 0, 1.0);
    // The stroke under the pen shows while it is drawn.
    if (const CStroke* stroke = m_capture.Current()) quorvix::DrawStroke(painter, *stroke, 0, 0, 1.0);
}

void CDrawPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    if (m_nMode == kDrawMode) {
        m_capture.SetPen(uint32_t(m_nPenWidth), m_crPen);
        m_capture.PenDown({p.x(), p.y()});
        // Repainting the single point makes a click without movement show its dot.
        UpdateSegment(p, p);
    } else if (m_nMode == kEraseMode) {
        // Only a removed stroke repaints; a press that misses every box changes nothing.
        if (EraseStrokeAt(p.x(), p.y())) Reshow();
    }
    event->accept();
}

void CDrawPreview::mouseMoveEvent(QMouseEvent* event)
{
    // Moves with no stroke in progress pass on to QWidget, which covers every move in erase mode.
    if (!m_capture.IsCapturing()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    // The last point is read before PenMove adds p, so the repaint covers the whole new segment.
    const InkPoint last = m_capture.LastPoint();
    m_capture.PenMove({p.x(), p.y()});
    UpdateSegment(QPoint(last.x, last.y), p);
    event->accept();
}

void CDrawPreview::mouseReleaseEvent(QMouseEvent* event)
{
    // A release of another button, or one with no stroke in progress, passes on to QWidget.
    if (event->button() != Qt::LeftButton || !m_capture.IsCapturing()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    const InkPoint last = m_capture.LastPoint();
    // The repaint comes before PenUp hands the stroke to the list, so the margin is taken from the
    // stroke still in capture.
    UpdateSegment(QPoint(last.x, last.y), p);
    m_capture.PenUp({p.x(), p.y()}, m_content.strokes);
    event->accept();
}

void CDrawPreview::hideEvent(QHideEvent* event)
{
    // Hiding takes the mouse away: a stroke in progress never gets its
    // release, so it is dropped rather than left half drawn.
    m_capture.Cancel();
    // The base class still gets the hide event after the capture is dropped.
    QWidget::hideEvent(event);
}
