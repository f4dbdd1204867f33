#include "StrokePainter.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace quorvix {

bool DrawStroke(QPainter& painter, const CStroke& stroke, int xOffset, int yOffset, double scale)
{
    if (stroke.m_pointArray.empty()) return false;
    const uint32_t color = stroke.m_color;  // 0x00BBGGRR
    // A solid pen of the platform this ink comes from has round ends and joins.
    QPen pen(QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
    pen.setWidth(int(double(stroke.m_nPenWidth) * scale));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);

    QPolygon polygon;
    polygon.reserve(qsizetype(stroke.m_pointArray.size()));
    for (const InkPoint& point : stroke.m_pointArray)
        polygon << QPoint(xOffset + int(double(point.x) * scale), yOffset + int(double(point.y) * scale));

    painter.save();
    painter.setPen(pen);
    // The first point alone still leaves a dot, as a line to itself does.
    if (polygon.size() == 1)
        painter.drawPoint(polygon.front());
    else
        painter.drawPolyline(polygon);
    painter.restore();
    return true;
}

}  // namespace quorvix
