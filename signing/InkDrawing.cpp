/*
 * Builds a list of path operations from a stroke list. For each stroke it sets colour, line cap
 * and width; for strokes that fit the page it then adds one curve per pair of points, with y
 * flipped into the page frame.
 */
#include "InkDrawing.h"

namespace varnodoc {
namespace {

constexpr double kColorByteScale = 0.00392156862745098;  // 1 / 255 as the drawing has always used it

PathOperation Op(PathOperationKind kind, std::array<double, 6> values = {})
{
    return {kind, values};
}

}  // namespace

std::vector<PathOperation> DrawInkStrokes(const CStrokeList& strokes, int32_t pageWidth, int32_t pageHeight)
{
    std::vector<PathOperation> ops;
    for (auto position = strokes.GetHeadPosition(); position;) {
        const CStroke& stroke = *strokes.GetNext(position);
        const uint32_t color = stroke.m_color;
        // The colour's low byte is red, then green, then blue: 0x0000FF gives r = 1 and g = b = 0.
        ops.push_back(Op(PathOperationKind::SetColor,
                         {double(color & 0xFF) * kColorByteScale, double((color >> 8) & 0xFF) * kColorByteScale,
                          double((color >> 16) & 0xFF) * kColorByteScale}));
        // A pen width of 3 draws 2; widths of 1 or less stay as they are.
        const int32_t lineWidth = stroke.m_nPenWidth > 1 ? stroke.m_nPenWidth - 1 : stroke.m_nPenWidth;
        ops.push_back(Op(PathOperationKind::SetLineCap, {1}));
        ops.push_back(Op(PathOperationKind::SetLineWidth, {double(lineWidth)}));

        const quorvix::InkRect rect = stroke.GetBoundingRect();
        const std::vector<quorvix::InkPoint>& p = stroke.m_pointArray;
        const std::size_t n = p.size();
        if (n <= 4) continue;
        // 64-bit: a rectangle from edge to edge of the 32-bit range must not wrap.
        if (int64_t(rect.right) - rect.left >= pageWidth || int64_t(rect.bottom) - rect.top >= pageHeight) continue;

        auto x = [&](std::size_t i) { return double(p[i].x); };
        // Stroke points count y downward from the top: on a 792-point page, y = 100 becomes 692.
        auto y = [&](std::size_t i) { return double(int64_t(pageHeight) - p[i].y); };
        // With n = 6 this draws P0 to P2 and P2 to P4, then stops because i = 5 fails 5 + 2 < 6.
        for (std::size_t i = 1; i + 2 < n; i += 2) {
            ops.push_back(Op(PathOperationKind::MoveTo, {x(i - 1), y(i - 1)}));
            ops.push_back(Op(PathOperationKind::CurveTo, {x(i - 1), y(i - 1), x(i), y(i), x(i + 1), y(i + 1)}));
            ops.push_back(Op(PathOperationKind::Stroke));
        }
    }
    return ops;
}

}  // namespace varnodoc
