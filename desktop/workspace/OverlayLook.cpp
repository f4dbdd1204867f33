/*
 * Draws the two overlay icons in code, at 1x and 2x, into one QIcon each, and makes the flat tool
 * buttons that show them. Converts 0x00BBGGRR colours to translucent QColors and paints the
 * translucent background and dashed frame that the overlays share.
 */
#include "OverlayLook.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace quorvix {
namespace {

constexpr int kIconSize = 24;

// A green tick in a round badge.
void DrawAccept(QPainter& p)
{
    p.setPen(QPen(QColor(0x1e, 0x6e, 0x2a), 1.2));
    p.setBrush(QColor(0x3c, 0xb0, 0x4a));
    // The badge is 19 wide at 2.5, leaving 2.5 on each side of the 24-unit box.
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    QPainterPath tick;
    tick.moveTo(7, 12.5);
    tick.lineTo(10.5, 16);
    tick.lineTo(17, 8.5);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// An open folder with a small landscape picture in it.
void DrawOpenPicture(QPainter& p)
{
    p.setPen(QPen(QColor(0x8a, 0x64, 0x12), 1.0));
    p.setBrush(QColor(0xf0, 0xc0, 0x48));
    p.drawRect(QRectF(2.5, 6.5, 19, 14));
    p.drawRect(QRectF(2.5, 4.5, 8, 3));
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 9.5, 11, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x8c, 0xd8));
    QPainterPath hill;
    hill.moveTo(7, 17);
    hill.lineTo(10.5, 12.5);
    hill.lineTo(13, 15);
    hill.lineTo(14.5, 13.5);
    hill.lineTo(17, 17);
    hill.closeSubpath();
    p.drawPath(hill);
    p.setBrush(QColor(0xe0, 0x40, 0x30));
    p.drawEllipse(QRectF(14, 10.5, 2.5, 2.5));
}

}  // namespace

QIcon OverlayIcon(int id)
{
    // Any other id returns a null icon before any drawing.
    if (id != kAcceptIcon && id != kOpenPictureIcon)
        return {};
    QIcon icon;
    // Makes a 24 x 24 and a 48 x 48 pixmap; scaling the painter by 2 lets the same 24-unit drawing
    // fill the larger one, and QIcon chooses among the sizes added.
    for (int scale : {1, 2}) {
        QPixmap pixmap(kIconSize * scale, kIconSize * scale);
        // Outside the shapes the pixmap stays transparent, so the overlay shows around the icon.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        if (id == kAcceptIcon)
            DrawAccept(p);
        else
            DrawOpenPicture(p);
        // Painting is finished before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QToolButton* MakeOverlayButton(QWidget* parent, int iconId)
{
    auto* button = new QToolButton(parent);
    button->setIcon(OverlayIcon(iconId));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // Placed at the parent's origin; moving it is left to the overlay that owns it.
    button->setGeometry(0, 0, kIconSize, kIconSize);
    return button;
}

QColor OverlayColor(uint32_t colorref)
{
    // Each byte is taken from its place: 0x00336699 gives red 0x99, green 0x66 and blue 0x33, with
    // alpha 178.
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF), kOverlayAlpha);
}

void PaintOverlayFrame(QPainter& painter, const QRect& client, uint32_t background)
{
    painter.save();
    painter.fillRect(client, OverlayColor(background));
    QPen pen(Qt::black, 1, Qt::DashLine);
    // One device pixel wide, whatever transform the caller's painter has.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The last pixel inside the rectangle: at left 0 with width 100, right is 99; the polyline
    // closes back at its start, and save and restore leave the caller's painter as it was.
    const int right = client.left() + client.width() - 1;
    const int bottom = client.top() + client.height() - 1;
    painter.drawPolyline(QPolygon({QPoint(client.left(), client.top()), QPoint(right, client.top()),
                                   QPoint(right, bottom), QPoint(client.left(), bottom),
                                   QPoint(client.left(), client.top())}));
    painter.restore();
}

}  // namespace quorvix
