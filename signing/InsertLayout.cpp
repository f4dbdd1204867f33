/*
 * Turns InsertText's and InsertImage's millimetre and pixel arguments into whole PDF points, and
 * builds the option strings the kit reads. Integer results are clamped to the int range instead of
 * overflowing. Decimal text is written through to_chars, so it never depends on the locale. The
 * functions keep no state.
 */
#include "InsertLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace varnodoc {

namespace {

// "%.*f" without the locale: a German locale must not write "0,50".
std::string Fixed(double value, int decimals)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A value too long for 64 characters, such as 1e300 in fixed notation, fails with
    // value_too_large and comes back as "0".
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

int Saturated(long long value)
{
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int TruncatedPoints(double value)
{
    // Saturate rather than overflow for absurd arguments and pages.
    if (std::isnan(value)) return 0;
    // The negated tests also catch infinities: -inf gives the int minimum and +inf gives the
    // maximum.
    if (!(value > -2147483648.0)) return std::numeric_limits<int>::min();
    if (!(value < 2147483647.0)) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(value));
}

TextPosition TextPositionOf(int left, int top, int pointSize)
{
    TextPosition position;
    // The margin is added in 64 bits: a left edge at the end of the range must
    // stay there, not wrap to the other end.
    position.x = Saturated(static_cast<long long>(quorvix::kTextLeftMarginPoints) +
                           TruncatedPoints(left * quorvix::kPointsPerInch * quorvix::kInchesPerMm));
    // t adds the first baseline's drop, which scales with the point size, to the top edge
    // converted from millimetres.
    position.t = TruncatedPoints(top * quorvix::kPointsPerInch * quorvix::kInchesPerMm +
                                 pointSize * quorvix::kFirstBaselinePerPointSize);
    return position;
}

std::string TextFontName(const std::string& face, int bold, int italic)
{
    std::string name = face;
    // ",Normal" appears only when neither flag is positive. Bold 1 with italic 1 gives
    // ",Bold,Italic".
    if (bold < 1 && italic < 1) name += ",Normal";
    if (bold > 0) name += ",Bold";
    if (italic > 0) name += ",Italic";
    return name;
}

std::string TextFitOptions(COLORREF_T colour)
{
    // 1/255 maps a 0–255 level to 0–1. The low byte is red, so 0x000000FF gives "rgb 1.00 0.00
    // 0.00".
    constexpr double kPerLevel = 0.00392156862745098;
    return "position=left fillcolor={rgb " + Fixed((colour & 0xFF) * kPerLevel, 2) + " " +
           Fixed((colour >> 8 & 0xFF) * kPerLevel, 2) + " " + Fixed((colour >> 16 & 0xFF) * kPerLevel, 2) + "}";
}

std::vector<TextLine> TextLinesOf(const std::string& text, int pointSize)
{
    std::vector<TextLine> lines;
    if (text.empty()) return lines;
    // Without "\r\n" the text is one line, even if it holds a lone "\n".
    if (text.find("\r\n") == std::string::npos) {
        lines.push_back({text, 0});
        return lines;
    }
    // The added terminator lets the loop find the last line. For "A\r\n\r\nB" at size 10, A sits
    // at 0, the empty line is skipped, and B sits at 2 × (10 + kLineGapPoints).
    const std::string rest = text + "\r\n";
    long long offset = 0;
    for (std::size_t start = 0, end; (end = rest.find("\r\n", start)) != std::string::npos; start = end + 2) {
        if (end > start) lines.push_back({rest.substr(start, end - start), Saturated(offset)});
        offset = Saturated(offset + pointSize + quorvix::kLineGapPoints);
    }
    return lines;
}

ImageBox ImageBoxOf(int widthPixels, int heightPixels, int pixelsPerInch)
{
    // Pixels become points via inches. widthPixels equal to pixelsPerInch gives exactly
    // kPointsPerInch.
    return {widthPixels * quorvix::kPointsPerInch / pixelsPerInch,
            heightPixels * quorvix::kPointsPerInch / pixelsPerInch};
}

std::string ImageFitOptions(const ImageBox& box)
{
    // Each side is written with one decimal and no locale.
    return "boxsize {" + Fixed(box.width, 1) + " " + Fixed(box.height, 1) + "} position 0 fitmethod meet";
}

}  // namespace varnodoc
