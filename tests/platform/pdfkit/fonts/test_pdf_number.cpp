/*
 * Checks how numbers are written into PDF content: no exponent, no trailing zeros, and rounding to
 * a given count of decimals.
 */
#include <gtest/gtest.h>

#include "PdfNumber.h"

TEST(PdfNumber, WritesPlainDecimals)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.5, 4, "0.5"},    {33, 4, "33"},        {778.0, 4, "778"},      {-1.25, 4, "-1.25"},
        {-0.00001, 4, "0"}, {1.0 / 3, 2, "0.33"}, {1e9, 4, "1000000000"}, {0.125, 1, "0.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(pdfkit::PdfNumber(c.value, c.decimals), c.text) << c.value;
}

TEST(PdfNumber, RoundsLikeTwoDecimalPrintf)
{
    const double step = 0.00392156862745098;
    EXPECT_DOUBLE_EQ(pdfkit::RoundTo(0 * step, 2), 0.0);
    // 128 / 255 is 0.50196, so two decimals give 0.5.
    EXPECT_DOUBLE_EQ(pdfkit::RoundTo(128 * step, 2), 0.5);
    EXPECT_DOUBLE_EQ(pdfkit::RoundTo(255 * step, 2), 1.0);
    EXPECT_DOUBLE_EQ(pdfkit::RoundTo(150.0, 1), 150.0);
}
