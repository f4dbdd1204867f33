#include "InkDrawing.h"

#include <algorithm>

namespace varnodoc {
namespace {

constexpr double kColorByteScale = 0.00392156862745098;  // 1 / 255 as the drawing has always used it

PathOperation Op(PathOperationKind kind, std::array<double, 6> values = {}) { return {kind, values}; }

}  // namespace

std::vector<PathOperation> DrawInkStrokes(std::span<const InkStrokeData> strokes, int32_t pageWidth,
                                          int32_t pageHeight)
{
    std::vector<PathOperation> ops;
    for (const InkStrokeData& stroke : strokes) {
        const uint32_t color = stroke.color;
        ops.push_back(Op(PathOperationKind::SetColor, {double(color & 0xFF) * kColorByteScale,
                                                       double((color >> 8) & 0xFF) * kColorByteScale,
                                                       double((color >> 16) & 0xFF) * kColorByteScale}));
        const int32_t lineWidth = stroke.width > 1 ? stroke.width - 1 : stroke.width;
        ops.push_back(Op(PathOperationKind::SetLineCap, {1}));
        ops.push_back(Op(PathOperationKind::SetLineWidth, {double(lineWidth)}));

        const std::vector<InkPoint>& p = stroke.points;
        const std::size_t n = p.size();
        if (n <= 4)
            continue;
        // The bounding rectangle widened by 1 on every side; 64-bit so that
        // hostile coordinates cannot overflow.
        const auto [minX, maxX] = std::minmax_element(p.begin(), p.end(), [](auto a, auto b) { return a.x < b.x; });
        const auto [minY, maxY] = std::minmax_element(p.begin(), p.end(), [](auto a, auto b) { return a.y < b.y; });
        const int64_t rectWidth = (int64_t(maxX->x) + 1) - (int64_t(minX->x) - 1);
        const int64_t rectHeight = (int64_t(maxY->y) + 1) - (int64_t(minY->y) - 1);
        if (rectWidth >= pageWidth || rectHeight >= pageHeight)
            continue;

        auto x = [&](std::size_t i) { return double(p[i].x); };
        auto y = [&](std::size_t i) { return double(int64_t(pageHeight) - p[i].y); };
        for (std::size_t i = 1; i + 2 < n; i += 2) {
            ops.push_back(Op(PathOperationKind::MoveTo, {x(i - 1), y(i - 1)}));
            ops.push_back(Op(PathOperationKind::CurveTo, {x(i - 1), y(i - 1), x(i), y(i), x(i + 1), y(i + 1)}));
            ops.push_back(Op(PathOperationKind::Stroke));
        }
    }
    return ops;
}

}  // namespace varnodoc
