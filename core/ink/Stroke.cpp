/*
 * Works out a stroke's bounding rectangle from its points, and makes new strokes that live in a
 * list rather than with the caller.
 */
#include "Stroke.h"

#include "RefPtr.h"

#include <algorithm>

namespace quorvix {

InkRect BoundingRectOf(const std::vector<InkPoint>& points)
{
    // Starts inverted so that the first point replaces each side. With no points, left stays above
    // right even after widening, so the rectangle holds no point. One point (5,7) gives {4,6,6,8}.
    InkRect rect{2147483647, 2147483647, -2147483647, -2147483647};
    for (const InkPoint& point : points) {
        rect.left = std::min(rect.left, point.x);
        rect.right = std::max(rect.right, point.x);
        rect.top = std::min(rect.top, point.y);
        rect.bottom = std::max(rect.bottom, point.y);
    }
    // 64-bit widening: a point at the 32-bit edge must not wrap the rectangle.
    auto widen = [](int32_t v, int d) { return int32_t(std::clamp<int64_t>(int64_t(v) + d, INT32_MIN, INT32_MAX)); };
    return {widen(rect.left, -1), widen(rect.top, -1), widen(rect.right, 1), widen(rect.bottom, 1)};
}

CStroke* AppendNewStroke(CStrokeList& list, uint32_t nPenWidth, uint32_t color)
{
    const CRefPtr<CStroke> stroke = MakeRef<CStroke>(nPenWidth, color);
    list.AddTail(stroke.Get());
    return stroke.Get();
}

}  // namespace quorvix
