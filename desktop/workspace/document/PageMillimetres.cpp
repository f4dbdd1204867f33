/*
 * Converts between whole millimetres, page points and view pixels for tool rectangles. Every
 * conversion truncates toward zero and holds its result to the int range, so wild input lands far
 * off the page instead of wrapping. MmRectToView chains MmToPixels, SaturatingAdd and a final
 * clamp for each edge.
 */
#include "PageMillimetres.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quorvix {

namespace {

int TruncToInt(double value)
{
    // Written as a negated test so that NaN also goes to a bound: NaN fails every comparison, and
    // since NaN < 0 is false it becomes INT_MAX.
    if (!(std::abs(value) < 2147483647.0))
        return value < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return static_cast<int>(value);  // truncates toward zero
}

int ClampToInt(long long value)
{
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int SaturatingAdd(int a, int b)
{
    return ClampToInt(static_cast<long long>(a) + b);
}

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
    // A zero, negative or NaN resolution returns 0 instead of being divided by.
    if (!(resolution > 0)) return 0;
    return pagePixels * kMmPerInch / resolution;
}

QPoint PagePointToMm(double x, double y, double pageHeightMm)
{
    // Page y counts up from the bottom, so it is subtracted from the height to count down from the
    // top; y=0 on a 297 mm page gives 297.
    return {TruncToInt(x * kMmPerPoint), TruncToInt(pageHeightMm - y * kMmPerPoint)};
}

QRect MmRectToView(const MmRect& rc, double zoom, QPoint pageOrigin, int logPixels)
{
    // Edges far beyond any screen are held there, with room left for the
    // window system's own sums of position and size.
    constexpr int kFarOff = 1 << 28;
    auto edge = [&](int mm, int origin) {
        return std::clamp(SaturatingAdd(MmToPixels(mm, zoom, logPixels), origin), -kFarOff, kFarOff);
    };
    const int left = edge(rc.left, pageOrigin.x());
    const int top = edge(rc.top, pageOrigin.y());
    const int right = edge(rc.right, pageOrigin.x());
    const int bottom = edge(rc.bottom, pageOrigin.y());
    // Both edges lie within ±2^28, so the width and height cannot overflow.
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

QRect PagePointBounds(QSize pagePixels, double zoom)
{
    const double z = zoom == 0 ? 1.0 : zoom;
    return QRect(0, 0, TruncToInt(pagePixels.width() / (z * kPixelsPerPoint)),
                 TruncToInt(pagePixels.height() / (z * kPixelsPerPoint)));
}

}  // namespace quorvix
