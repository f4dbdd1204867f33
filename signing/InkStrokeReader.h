#pragma once
// The signing library reads ink text by rules of its own: point items make
// strokes as the desktop reader does, and each stroke then takes the colour
// and width of the stroke header at its number's position in the text.
#include "LibraryStroke.h"

#include <string_view>

namespace varnodoc {

struct InkItemPoint {
    int32_t x = -1;
    int32_t y = -1;
};

// -1 when the item holds no 'l', else the number after its first 'l'.
int32_t ParseInkStrokeNumber(std::string_view item);
// x after the first 'x'; y after the first 'y' behind it, or x when none; -1, -1 without 'x'.
InkItemPoint ParseInkPoint(std::string_view item);
// 0 without 'c', else the number after its first 'c'.
int32_t ParseInkColor(std::string_view headerItem);
// 2 without 'n', else the number after its first 'n'; a negative width is 0.
int32_t ParseInkWidth(std::string_view headerItem);

// Empties strokes and fills it from the ink text, in the order strokes are
// completed. Linear in the size of the text; a text over the ink text size
// bound gives no strokes.
void ReadInkStrokes(std::string_view inkText, CStrokeList& strokes);

}  // namespace varnodoc
