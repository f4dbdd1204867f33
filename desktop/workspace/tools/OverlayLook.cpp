/*
 * Builds the overlays' shared visuals: translucent icon buttons, 0x00BBGGRR colour conversion, and
 * the filled, dashed client frame.
 */
#include "OverlayLook.h"

#include "ColorLabel.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPolygon>

namespace quorvix {

CColorLabel* MakeOverlayButton(QWidget* parent, int iconId, uint32_t background)
{
    auto* button = new CColorLabel(parent);
    button->SetColor(background);
    button->SetIcon(iconId);
    auto* opacity = new QGraphicsOpacityEffect(button);
    // About 0.70 opacity, matching the alpha OverlayColor gives fills.
    opacity->setOpacity(kOverlayAlpha / 255.0);
    button->setGraphicsEffect(opacity);
    button->setGeometry(0, 0, 24, 24);
    return button;
}

QColor OverlayColor(uint32_t colorref)
{
    // Red is the low byte and blue the third; 0xE1FFE1 gives red 0xE1, green 0xFF, blue 0xE1.
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF), kOverlayAlpha);
}

void PaintOverlayFrame(QPainter& painter, const QRect& client, uint32_t background)
{
    painter.save();
    painter.fillRect(client, OverlayColor(background));
    QPen pen(Qt::black, 1, Qt::DashLine);
    // A cosmetic pen stays one device pixel wide under any painter scaling.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A 120-wide client at left 0 gives right 119, the last pixel inside it.
    const int right = client.left() + client.width() - 1;
    const int bottom = client.top() + client.height() - 1;
    painter.drawPolyline(
        QPolygon({QPoint(client.left(), client.top()), QPoint(right, client.top()), QPoint(right, bottom),
                  QPoint(client.left(), bottom), QPoint(client.left(), client.top())}));
    painter.restore();
}

}  // namespace quorvix
