#pragma once
// One line of text as page content: the start of its baseline (the line's
// reference point) at x, y in points, filled in an RGB colour.
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace pdfkit {

class EmbeddedFont;

struct RgbColor {
    double r = 0, g = 0, b = 0;  // 0 to 1
};

// A stretch of a line drawn with one font, named `fontResource` ("F1") in the
// page's /Font resources.
struct TextRun {
    EmbeddedFont* font = nullptr;
    std::string fontResource;
    QString text;
};

// Content operators that show the runs one after the other at `size` points.
// Self-contained: saves and restores the graphics state and sets every text
// parameter it relies on.
std::string TextLineOperators(const std::vector<TextRun>& runs, double size, RgbColor color, double x, double y);
std::string TextLineOperators(EmbeddedFont& font, const std::string& fontResource, double size, RgbColor color,
                              double x, double y, const QString& line);

struct CoverageRun {
    int font = 0;  // 0: the chosen face
    QString text;
};
// Splits `line` where the chosen face lacks a character: such a character
// goes to the font `fallbackFor` gives (-1: none, it stays with the chosen
// face). Spaces, control characters and combining marks stay with the run
// they are in.
std::vector<CoverageRun> SplitByCoverage(const QString& line, const std::function<bool(char32_t)>& chosenHas,
                                         const std::function<int(char32_t)>& fallbackFor);

}  // namespace pdfkit
