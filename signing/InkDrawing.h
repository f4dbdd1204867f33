#pragma once
// How InsertInk turns strokes into paths on a page: a plain list of path
// operations, so the drawing can be checked without a PDF and replayed on any
// kit.
#include "LibraryStroke.h"

#include <array>
#include <cstdint>
#include <vector>

namespace varnodoc {

enum class PathOperationKind { SetColor, SetLineCap, SetLineWidth, MoveTo, CurveTo, Stroke };

struct PathOperation {
    PathOperationKind kind = PathOperationKind::Stroke;
    // SetColor: r, g, b in 0..1; SetLineCap and SetLineWidth: value;
    // MoveTo: x, y; CurveTo: x1, y1, x2, y2, x3, y3 (page frame, y upwards).
    std::array<double, 6> values{};
    bool operator==(const PathOperation&) const = default;
};

// The paths for strokes on a page pageWidth x pageHeight points (both
// truncated toward zero by the caller). Strokes of 4 points or fewer, and
// strokes as wide or as high as the page, set their colour and width but draw
// nothing. Each drawn path is a cubic curve from P[i-1] to P[i+1] whose control
// points are P[i-1] and P[i], for i = 1, 3, 5, ... while i < n - 2.
std::vector<PathOperation> DrawInkStrokes(const CStrokeList& strokes, int32_t pageWidth, int32_t pageHeight);

}  // namespace varnodoc
