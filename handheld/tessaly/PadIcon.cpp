#include "PadIcon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The pad's own colours: the window's background, the pad, its frame.
const QColor kBackground(150, 180, 240);
const QColor kPad(250, 250, 220);
const QColor kFrame(220, 0, 0);

// The pad with a signature stroke across its lower half, on a 32 x 32 grid.
QPixmap DrawPad(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kBackground);
    p.drawRoundedRect(QRectF(0, 0, 32, 32), 5, 5);
    p.setPen(QPen(kFrame, 1.5));
    p.setBrush(kPad);
    p.drawRect(QRectF(4, 6, 24, 22));
    QPainterPath stroke;
    stroke.moveTo(7, 24);
    stroke.cubicTo(10, 18, 12, 27, 15, 22);
    stroke.cubicTo(18, 18, 20, 26, 25, 21);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stroke);
    p.end();
    return QPixmap::fromImage(image);
}

}  // namespace

QIcon LoadPadIcon(int id)
{
    if (id != IDR_MAINFRAME) return {};
    QIcon icon;
    for (const int size : {16, 32}) icon.addPixmap(DrawPad(size));
    return icon;
}
