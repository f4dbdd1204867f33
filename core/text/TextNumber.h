#pragma once
// The one parser for numbers in outside text (ink text, settings, protocol
// lines, XML). It keeps the semantics of the C library's atol on a 32-bit
// platform: leading white space, an optional sign, decimal digits up to the
// first other character; no digits give 0; values beyond 32 bits saturate.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvix {

struct ParsedNumber {
    int32_t value = 0;
    std::size_t consumed = 0;  // characters read, 0 when no digit was found
};

// Reads a number at the start of text; runs in time linear in what it reads.
ParsedNumber ParseNumber(std::string_view text);

// atol-like: the value of the number at the start of text, 0 when none.
inline int32_t TextToLong(std::string_view text)
{
    return ParseNumber(text).value;
}

}  // namespace quorvix
