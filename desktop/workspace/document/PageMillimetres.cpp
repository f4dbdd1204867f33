#include "PageMillimetres.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace quorvix {

namespace {

int TruncToInt(double value)
{
    if (!(std::abs(value) < 2147483647.0))
        return value < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return static_cast<int>(value);  // truncates toward zero
}

}  // namespace

int MmToPixels(double mm, double zoom, int logPixels)
{
    return TruncToInt(mm * zoom * (logPixels * kInchesPerMm));
}

int PointsToMm(double points)
{
    return TruncToInt(points * kMmPerPoint);
}

double PageHeightMm(int pagePixels, double resolution)
{
    if (!(resolution > 0)) return 0;
    return pagePixels * kMmPerInch / resolution;
}

QPoint PagePointToMm(double x, double y, double pageHeightMm)
{
    return {TruncToInt(x * kMmPerPoint), TruncToInt(pageHeightMm - y * kMmPerPoint)};
}

QRect MmRectToView(const MmRect& rc, double zoom, QPoint pageOrigin, int logPixels)
{
    const int left = MmToPixels(rc.left, zoom, logPixels) + pageOrigin.x();
    const int top = MmToPixels(rc.top, zoom, logPixels) + pageOrigin.y();
    const int right = MmToPixels(rc.right, zoom, logPixels) + pageOrigin.x();
    const int bottom = MmToPixels(rc.bottom, zoom, logPixels) + pageOrigin.y();
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

QRect PagePointBounds(QSize pagePixels, double zoom)
{
    const double z = zoom == 0 ? 1.0 : zoom;
    return QRect(0, 0, TruncToInt(pagePixels.width() / (z * kPixelsPerPoint)),
                 TruncToInt(pagePixels.height() / (z * kPixelsPerPoint)));
}

}  // namespace quorvix
