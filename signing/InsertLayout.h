#pragma once
// Where InsertText and InsertImage put things: millimetres and screen pixels
// from the page's top left corner turned into points, and the option lists
// handed to the kit.
#include "ScreenUnits.h"
#include "TextPlacement.h"
#include "varnodoc/varnodoc.h"

#include <string>
#include <vector>

namespace varnodoc {

// A position or page side in whole points, truncated toward zero; values
// beyond the 32-bit range saturate at its ends.
int TruncatedPoints(double value);

// x of the text's reference point, and its distance t below the page's top edge.
struct TextPosition {
    int x = 0;
    int t = 0;
};
TextPosition TextPositionOf(int left, int top, int pointSize);

// "Arial,Normal", "Arial,Bold", "Arial,Italic", "Arial,Bold,Italic".
std::string TextFontName(const std::string& face, int bold, int italic);
// "position=left fillcolor={rgb 0.00 0.50 1.00}" for 0x00FF8000.
std::string TextFitOptions(COLORREF_T colour);

struct TextLine {
    std::string text;
    int offset = 0;  // points below the first line
};
// The lines that are written: split at "\r\n" only, point size + 2 apart,
// empty lines leave their space and are not written.
std::vector<TextLine> TextLinesOf(const std::string& text, int pointSize);

struct ImageBox {
    double width = 0;  // points
    double height = 0;
};
ImageBox ImageBoxOf(int widthPixels, int heightPixels, int pixelsPerInch = quorvix::kLogPixels);
// "boxsize {150.0 75.0} position 0 fitmethod meet"
std::string ImageFitOptions(const ImageBox& box);

}  // namespace varnodoc
