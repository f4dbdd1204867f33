/*
 * Formats and rounds doubles through std::to_chars and std::from_chars, which do not depend on the
 * C locale.
 */
#include "PdfNumber.h"

#include <charconv>
#include <cmath>

namespace pdfkit {

std::string PdfNumber(double value, int decimals)
{
    if (!std::isfinite(value)) value = 0;
    char buffer[64];
    // Fixed notation never writes an exponent. A value too long for the 64-character buffer yields
    // "0".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A small negative value such as -0.00001 prints as "-0" after trimming and is written as 0.
    if (text == "-0") return "0";
    return text;
}

double RoundTo(double value, int decimals)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return value;
    double rounded = value;
    // The printed digits are read back. If parsing fails, rounded keeps the original value.
    std::from_chars(buffer, end, rounded);
    return rounded;
}

}  // namespace pdfkit
