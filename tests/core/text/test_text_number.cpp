/*
 * Checks that quorvix::ParseNumber skips any isspace whitespace, reads an optional sign and
 * digits, clamps to the int32 range instead of overflowing, and reports how many characters it
 * consumed. When no digit follows, it consumes nothing and yields 0.
 */
#include "TextNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* text;
    int32_t value;
    std::size_t consumed;
};

TEST(TextNumber, FollowsThirtyTwoBitAtolAndSaturates)
{
    // Each case gives the input, the clamped value and the characters consumed. A bare sign, or a
    // control character that isspace rejects, stops the parse before any digit, so nothing is
    // consumed.
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"-", 0, 0},
        {"42", 42, 2},
        {"  \t-17x", -17, 6},
        // Every character isspace counts, not only blanks and tabs.
        {"\n8", 8, 2},
        {"\r\n-3", -3, 4},
        {"\v\f21", 21, 4},
        {"\b5", 0, 0},
        {"\x0e"
         "5",
         0, 0},
        {"+5", 5, 2},
        {"2147483647", 2147483647, 10},
        {"2147483648", 2147483647, 10},
        {"-2147483648", -2147483647 - 1, 11},
        {"-2147483649", -2147483647 - 1, 11},
        {"99999999999999999999999", 2147483647, 23},
        {"12c3", 12, 2},
    };
    for (const Case& c : cases) {
        const auto parsed = quorvix::ParseNumber(c.text);
        EXPECT_EQ(parsed.value, c.value) << c.text;
        EXPECT_EQ(parsed.consumed, c.consumed) << c.text;
    }
}

TEST(TextNumber, ReadsAMegabyteOfDigitsInOnePass)
{
    // The input is 2^20 sevens. The value saturates after ten digits, yet consumed must still
    // count every digit, so the scan goes on past the clamp.
    const std::string digits(1 << 20, '7');
    const auto parsed = quorvix::ParseNumber(digits);
    EXPECT_EQ(parsed.value, 2147483647);
    EXPECT_EQ(parsed.consumed, digits.size());
}

}  // namespace
