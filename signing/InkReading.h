#pragma once
// InsertInk reads ink text by rules of its own, which differ from the desktop
// program's reader: headers are matched to strokes by position, a stroke
// number that comes back starts a new stroke, and items without a stroke
// number at the start are dropped. The output documents depend on these
// rules, so they are kept exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnodoc {

struct InkPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const InkPoint&) const = default;
};

// One stroke as InsertInk builds it: points in PDF points from the top left
// corner of the page, y downwards.
struct InkStrokeData {
    std::vector<InkPoint> points;
    int32_t number = 0;
    uint32_t color = 0;  // 0x00BBGGRR
    int32_t width = 2;
};

// Ink text beyond this size is refused before anything is read: a signature
// of thousands of points is a few hundred kilobytes.
inline constexpr std::size_t kMaxInkTextBytes = 16u << 20;

int32_t ParseInkStrokeNumber(std::string_view item);
InkPoint ParseInkPoint(std::string_view item);
int32_t ParseInkColor(std::string_view headerItem);
int32_t ParseInkWidth(std::string_view headerItem);

std::vector<std::string> SplitInkPointItems(std::string_view inkText);
std::vector<std::string> SplitInkHeaderItems(std::string_view inkText);

// The one entry point for ink text: the strokes in the order they were
// completed. Runs in time linear in the text.
std::vector<InkStrokeData> ReadInkStrokes(std::string_view inkText);

}  // namespace varnodoc
