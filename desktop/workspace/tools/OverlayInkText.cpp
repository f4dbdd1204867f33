/*
 * Turns stroke lists into ink text through a caller's point mapping, and clamps double results
 * into 32-bit integers for written numbers.
 */
#include "OverlayInkText.h"

#include <cmath>
#include <limits>

namespace quorvix {

int32_t TruncToInt32(double value)
{
    // NaN has no integer value, so it writes as zero.
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (t <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(t);
}

QString WriteMappedInkText(const CStrokeList& strokes, const std::function<InkPoint(InkPoint)>& map)
{
    CStrokeList mapped;
    for (auto position = strokes.GetHeadPosition(); position;) {
        const CStroke* stroke = strokes.GetNext(position);
        CStroke* copy = AppendNewStroke(mapped, stroke->m_nPenWidth, stroke->m_color);
        copy->m_pointArray.reserve(stroke->m_pointArray.size());
        // Points are mapped one by one in stroke order; the source list is left as it was.
        for (const InkPoint& point : stroke->m_pointArray) copy->m_pointArray.push_back(map(point));
    }
    return QString::fromLatin1(WriteInkText(mapped));
}

}  // namespace quorvix
