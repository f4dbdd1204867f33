#pragma once
// The signing library's own stroke: points in PDF points from the top left of
// the page, as read from the ink text, with the colour and width of the stroke
// header matched to it by position. It is drawn through the PDF kit, never here.
#include "Stroke.h"

#include <cstdint>
#include <vector>

namespace varnodoc {

class CStroke : public quorvix::CRefObject {
public:
    quorvix::InkRect GetBoundingRect() const { return quorvix::BoundingRectOf(m_pointArray); }

    std::vector<quorvix::InkPoint> m_pointArray;
    int32_t m_nStrokeNumber = 0;
    uint32_t m_color = 0;  // 0x00BBGGRR
    int32_t m_nPenWidth = 2;
};

using CStrokeList = quorvix::CTypedRefObList<CStroke>;

}  // namespace varnodoc
