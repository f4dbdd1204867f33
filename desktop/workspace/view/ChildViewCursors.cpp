// The view's cursors: the hands, cross, I-beam and arrow come with the
// toolkit; the magnifier and the pencil are drawn here, hot spots where
// the user expects the click to land.
#include "ChildView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap BlankCursorPixmap()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A magnifying glass; the hot spot is its top left corner.
QCursor MakeLoupeCursor()
{
    QPixmap pixmap = BlankCursorPixmap();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QRectF(2, 2, 16, 16));
    p.drawLine(QPointF(16, 16), QPointF(26, 26));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QRectF(2, 2, 16, 16));
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(25, 25));
    p.end();
    return QCursor(pixmap, 0, 0);
}

// A pencil writing at the lower left corner.
QCursor MakePencilCursor()
{
    QPixmap pixmap = BlankCursorPixmap();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.moveTo(0, 31);
    body.lineTo(3, 22);
    body.lineTo(22, 3);
    body.lineTo(28, 9);
    body.lineTo(9, 28);
    body.closeSubpath();
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0xF2, 0xC9, 0x4C));
    p.drawPath(body);
    p.end();
    return QCursor(pixmap, 0, 31);
}

}  // namespace

void CChildView::LoadCursors()
{
    m_hCursorGrab = QCursor(Qt::ClosedHandCursor);
    m_hCursorHand = QCursor(Qt::OpenHandCursor);
    m_hCursorLoupe = MakeLoupeCursor();
    m_hCursorPencil = MakePencilCursor();
    m_hCursorCross = QCursor(Qt::CrossCursor);
    m_hCursorArrow = QCursor(Qt::ArrowCursor);
    m_hCursorIBeam = QCursor(Qt::IBeamCursor);
}
