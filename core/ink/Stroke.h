#pragma once
// One pen stroke of the desktop program and the pad program. The stroke knows
// nothing of how it is drawn: the desktop draws it through its own painter
// adapter with an offset and a scale.
#include "RefObject.h"

#include <cstdint>
#include <vector>

namespace quorvix {

struct InkPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const InkPoint&, const InkPoint&) = default;
};

struct InkRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const InkRect&, const InkRect&) = default;
};

// Smallest and largest x and y widened by 1 on every side; no points give a
// rectangle that holds no point.
InkRect BoundingRectOf(const std::vector<InkPoint>& points);

class CStroke : public CRefObject {
public:
    CStroke() = default;
    CStroke(uint32_t nPenWidth, uint32_t color) : m_nPenWidth(nPenWidth), m_color(color) {}

    InkRect GetBoundingRect() const { return BoundingRectOf(m_pointArray); }

    int32_t m_nStrokeNumber = 0;  // the l value it was read under; writers ignore it
    std::vector<InkPoint> m_pointArray;
    uint32_t m_nPenWidth = 2;
    uint32_t m_color = 0;  // 0x00BBGGRR
};

using CStrokeList = CTypedRefObList<CStroke>;

// Makes a stroke and hands it to the list so that the list holds the only reference.
CStroke* AppendNewStroke(CStrokeList& list, uint32_t nPenWidth, uint32_t color);

}  // namespace quorvix
