#pragma once
// Ink text: the one textual form in which strokes leave a window or a program.
// For every point of every stroke "x<X>y<Y>l<stroke>", then for every stroke
// "c<colour>n<width>l<stroke>"; no separators, strokes numbered from 0.
#include "Stroke.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvix {

// Screen pixels become PDF points with the double-precision reciprocal of 1.3333
// (not 0.75): 53333 pixels are 40000 points.
inline constexpr double kPixelToPoint = 0.7500187504687618;
int32_t PixelToPoint(int32_t pixel);

// What the pad sends, alone on its line, when its pad is cleared.
inline constexpr std::string_view kClearInkText = "<CLEAR>";

// Larger texts are refused whole: no signature comes near this, and it bounds
// the memory that hostile text can make the reader build.
inline constexpr std::size_t kInkTextMaxBytes = 4u << 20;

std::string WriteInkText(const CStrokeList& strokes);

enum class InkTextAction {
    Unchanged,  // blank text, or text over the size bound: the strokes stay
    Cleared,    // "<CLEAR>": every stroke removed
    Replaced,   // the strokes were replaced by those read (possibly none)
};

// The desktop reader. It never fails: text that is not ink reads as zeros or is
// dropped. Stroke headers are ignored; every stroke read is 2 wide and black.
// Runs in time linear in the size of the text.
InkTextAction ReadInkText(std::string_view text, CStrokeList& strokes);

}  // namespace quorvix
