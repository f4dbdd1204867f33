/*
 * Reads optional white space, an optional sign and decimal digits, building the magnitude in 64
 * bits and clamping it to the int32 range only at the end.
 */
#include "TextNumber.h"

#include <limits>

namespace quorvix {

ParsedNumber ParseNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t firstDigit = i;
    int64_t magnitude = 0;
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Once the magnitude passes 2^31 it stops growing, so it stays far inside int64 however
        // many digits follow; "99999999999" is read to its end and saturates to INT32_MAX.
        if (magnitude <= limit)  // keep reading digits, but stop growing
            magnitude = magnitude * 10 + (text[i] - '0');
        ++i;
    }
    // A lone sign or blank text gives {0, 0}, with nothing counted as consumed.
    if (i == firstDigit) return {};
    int32_t value;
    // The limit is 2^31, so "-2147483648" maps exactly to INT32_MIN.
    if (negative)
        value = magnitude >= limit ? std::numeric_limits<int32_t>::min() : int32_t(-magnitude);
    else
        value = magnitude >= limit ? std::numeric_limits<int32_t>::max() : int32_t(magnitude);
    return {value, i};
}

}  // namespace quorvix
