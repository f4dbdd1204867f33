#pragma once
// One line of text as page content: the start of its baseline (the line's
// reference point) at x, y in points, filled in an RGB colour.
#include <QString>

#include <string>

namespace pdfkit {

class EmbeddedFont;

struct RgbColor {
    double r = 0, g = 0, b = 0;  // 0 to 1
};

// Content operators that show `line` with `font`, named `fontResource`
// ("F1") in the page's /Font resources, at `size` points. Self-contained:
// saves and restores the graphics state and sets every text parameter it
// relies on.
std::string TextLineOperators(EmbeddedFont& font, const std::string& fontResource, double size, RgbColor color,
                              double x, double y, const QString& line);

}  // namespace pdfkit
