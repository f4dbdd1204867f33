// Font texts ("Arial,-13,400,0"): the view's point-size reading, the pages'
// LOGFONT reading and the writer, and the point and height conversions.
#include "FontSpec.h"

#include <gtest/gtest.h>

#include <climits>

using quorvix::FontSpec;
using quorvix::LogFont;

TEST(FontText, ReadsFaceSizeWeightAndItalic)
{
    const FontSpec start{"Arial", 10, false, false};
    struct Case {
        const char* spec;
        int logPixels;
        FontSpec expected;
    };
    const Case cases[] = {
        {"Arial,-13,400,0", 96, {"Arial", 10, false, false}},
        {"Arial,-10,400,0", 96, {"Arial", 8, false, false}},
        {"Times New Roman,-16,700,1", 96, {"Times New Roman", 13, true, true}},
        {" Courier New , -16 , 700 , 1 ", 96, {"Courier New", 13, true, true}},
        {"Arial,16,400,0", 96, {"Arial", 13, false, false}},  // a positive height counts alike
        // No comma, or nothing at all: every value stays.
        {"Arial", 96, start},
        {"Times New Roman", 96, start},
        {"", 96, start},
        // Empty fields keep theirs; a missing tail stops the reading.
        {",,,", 96, start},
        {"Verdana,", 96, {"Verdana", 10, false, false}},
        {"Verdana,-20", 96, {"Verdana", 16, false, false}},
        {",-20,700", 96, {"Arial", 16, true, false}},
        // Weight 700 exactly; italic above 0.
        {"Arial,-13,701,-1", 96, {"Arial", 10, false, false}},
        {"Arial,-13,bold,yes", 96, {"Arial", 10, false, false}},
        {"Arial,-13,700,2,extra", 96, {"Arial", 10, true, true}},
        // Text where numbers belong reads as 0.
        {"Arial,huge,400,0", 96, {"Arial", 1, false, false}},
        // Huge heights saturate instead of overflowing.
        {"Arial,-99999999999,400,0", 96, {"Arial", int(2147483648LL * 72 / 96 + 1), false, false}},
        {"Arial,2147483647,400,0", 1, {"Arial", INT_MAX, false, false}},
        // A zero resolution leaves the size alone.
        {"Arial,-13,700,0", 0, {"Arial", 10, true, false}},
    };
    for (const Case& c : cases) {
        FontSpec font = start;
        quorvix::ParseFontSpec(QString::fromUtf8(c.spec), font, c.logPixels);
        EXPECT_EQ(font.face, c.expected.face) << c.spec;
        EXPECT_EQ(font.points, c.expected.points) << c.spec;
        EXPECT_EQ(font.bold, c.expected.bold) << c.spec;
        EXPECT_EQ(font.italic, c.expected.italic) << c.spec;
    }
}

TEST(FontText, ReadsIntoALogFontOverThePagesDefault)
{
    const LogFont start{"Arial", -11, 400, 0};
    const QString face40 = QString(40, QLatin1Char('F'));
    struct Case {
        QString spec;
        LogFont expected;
    };
    const Case cases[] = {
        {"Times New Roman,-16,700,1", {"Times New Roman", -16, 700, 1}},
        {" Courier New , -20 , 700 , 1 ", {"Courier New", -20, 700, 1}},
        // No comma, or nothing: the page's default stays.
        {"Verdana", start},
        {"", start},
        {",,,", start},
        // Each field runs to the next comma or the end.
        {"Verdana,", {"Verdana", -11, 400, 0}},
        {"Arial,-13", {"Arial", -13, 400, 0}},
        {",-20,,1", {"Arial", -20, 400, 1}},
        {"Arial,-13,700,1,extra", {"Arial", -13, 700, 1}},
        // The italic flag is its number as one byte.
        {"Arial,-13,400,256", {"Arial", -13, 400, 0}},
        {"Arial,-13,400,-1", {"Arial", -13, 400, 255}},
        // A long face is kept whole; numbers beyond 32 bits saturate.
        {face40 + ",-13,400,0", {face40, -13, 400, 0}},
        {"Arial,-99999999999,99999999999,0", {"Arial", INT32_MIN, INT32_MAX, 0}},
        {"Arial,huge,bold,0", {"Arial", 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(quorvix::ReadLogFont(c.spec, start), c.expected) << c.spec.toStdString();
}

TEST(FontText, WriterGivesBackWhatTheReaderTakes)
{
    const LogFont fonts[] = {{"Arial", -13, 400, 0}, {"Times New Roman", -19, 700, 1}, {"DejaVu Sans", 12, 100, 255}};
    for (const LogFont& font : fonts) {
        const QString spec = quorvix::FormatFontSpec(font);
        EXPECT_EQ(quorvix::ReadLogFont(spec, LogFont{"X", 1, 1, 0}), font) << spec.toStdString();
    }
    EXPECT_EQ(quorvix::FormatFontSpec({"Arial", -11, 400, 0}), "Arial,-11,400,0");
}

TEST(FontText, PointsAndHeightsRoundAsMulDiv)
{
    struct Case {
        int points;
        int height;
    };
    for (const Case& c : {Case{10, -13}, Case{14, -19}, Case{8, -11}, Case{9, -12}, Case{72, -96}})
        EXPECT_EQ(quorvix::HeightFromPoints(c.points), c.height) << c.points;
    // The size list shows the point size a height stands for.
    for (const Case& c : {Case{10, -13}, Case{8, -11}, Case{8, 11}, Case{14, -19}})
        EXPECT_EQ(quorvix::PointsFromHeight(c.height), c.points) << c.height;
    EXPECT_EQ(quorvix::MulDiv(-5, 3, 2), -8);  // halves round away from zero
    EXPECT_EQ(quorvix::MulDiv(5, 3, -2), -8);
    EXPECT_EQ(quorvix::MulDiv(1, 1, 0), -1);
    EXPECT_EQ(quorvix::MulDiv(INT32_MAX, INT32_MAX, 1), -1);
}
