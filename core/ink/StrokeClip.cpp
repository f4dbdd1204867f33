#include "StrokeClip.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quorvix {

namespace {

bool Inside(InkPoint p, const InkRect& rect)
{
    return p.x >= rect.left && p.x <= rect.right && p.y >= rect.top && p.y <= rect.bottom;
}

// The stretch of the segment from a to b that lies in rect, as the fractions
// of the way from a at which it begins and ends; none when the segment misses
// the rectangle. Ends that lie inside give exactly 0 and 1, so a segment that
// stays inside is taken as it is.
std::optional<std::pair<double, double>> InsideSpan(InkPoint a, InkPoint b, const InkRect& rect)
{
    // 32-bit coordinates and their differences are exact in a double.
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    double t0 = 0;
    double t1 = 1;
    // One edge at a time: the segment is on the rectangle's side of it where
    // p * t <= q.
    auto edge = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (edge(-dx, double(a.x) - rect.left) && edge(dx, double(rect.right) - a.x) && edge(-dy, double(a.y) - rect.top) &&
        edge(dy, double(rect.bottom) - a.y))
        return std::pair{t0, t1};
    return std::nullopt;
}

// The point at fraction t of the way from a to b, on the nearest pixel and
// never outside rect.
InkPoint PointAt(InkPoint a, InkPoint b, double t, const InkRect& rect)
{
    if (t == 0) return a;
    if (t == 1) return b;
    auto along = [t](int32_t from, int32_t to, int32_t low, int32_t high) {
        const double v = std::round(from + t * (double(to) - from));
        return int32_t(std::clamp(v, double(low), double(high)));
    };
    return {along(a.x, b.x, rect.left, rect.right), along(a.y, b.y, rect.top, rect.bottom)};
}

}  // namespace

void ClipStrokes(const CStrokeList& strokes, const InkRect& rect, CStrokeList& inside)
{
    for (auto position = strokes.GetHeadPosition(); position;) {
        const CStroke* stroke = strokes.GetNext(position);
        const std::vector<InkPoint>& points = stroke->m_pointArray;
        // The part under way: open while the stroke runs on inside.
        CStroke* part = nullptr;
        auto startPart = [&](InkPoint p) {
            part = AppendNewStroke(inside, stroke->m_nPenWidth, stroke->m_color);
            part->m_nStrokeNumber = stroke->m_nStrokeNumber;
            part->m_pointArray.push_back(p);
        };
        if (points.size() == 1 && Inside(points[0], rect)) startPart(points[0]);
        for (std::size_t i = 1; i < points.size(); ++i) {
            const InkPoint a = points[i - 1];
            const InkPoint b = points[i];
            const auto span = InsideSpan(a, b, rect);
            if (!span) {
                part = nullptr;
                continue;
            }
            const auto [t0, t1] = *span;
            // Coming in across an edge starts a new part there.
            if (!part || t0 > 0) startPart(PointAt(a, b, t0, rect));
            const InkPoint end = PointAt(a, b, t1, rect);
            // A segment that leaves from a point on the edge adds that point
            // only once.
            if (t1 == 1 || end != part->m_pointArray.back()) part->m_pointArray.push_back(end);
            if (t1 < 1) part = nullptr;
        }
    }
}

}  // namespace quorvix
