/*
 * Tests ReadInkStrokes and its field parsers. Point items have the form "x<X>y<Y>l<stroke>". A
 * stroke number that changes starts a new stroke. Trailing header items "c<colour>n<width>l<n>"
 * are matched to strokes by stroke number: stroke N takes the Nth header, and strokes without one
 * are black with width 2. The second test shows what broken or extreme text yields: no strokes, or
 * harmless ones.
 */
#include "InkReading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using varnodoc::InkPoint;
using varnodoc::InkStrokeData;
using varnodoc::ReadInkStrokes;

struct ExpectedStroke {
    int32_t number;
    std::vector<InkPoint> points;
    uint32_t color;
    int32_t width;
};

struct Case {
    const char* name;
    std::string inkText;
    std::vector<ExpectedStroke> strokes;
};

// The stroke counts must match first, so the loop below never reads past either list.
void ExpectStrokes(const Case& c)
{
    const std::vector<InkStrokeData> strokes = ReadInkStrokes(c.inkText);
    ASSERT_EQ(strokes.size(), c.strokes.size()) << c.name;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        EXPECT_EQ(strokes[i].number, c.strokes[i].number) << c.name << " stroke " << i;
        EXPECT_EQ(strokes[i].points, c.strokes[i].points) << c.name << " stroke " << i;
        EXPECT_EQ(strokes[i].color, c.strokes[i].color) << c.name << " stroke " << i;
        EXPECT_EQ(strokes[i].width, c.strokes[i].width) << c.name << " stroke " << i;
    }
}

TEST(InkReading, BuildsStrokesByTheLibrarysOwnRules)
{
    // In "returning number", the strokes run 0, 1, 0. The third stroke, numbered 0 again, takes
    // header 0 just as the first does.
    const Case cases[] = {
        {"headers by position",
         "x10y20l0x11y22l0x30y5l1c0n2l0c255n3l1",
         {{0, {{10, 20}, {11, 22}}, 0, 2}, {1, {{30, 5}}, 255, 3}}},
        {"leading items without a stroke number are dropped",
         "x1y2x3y4l0x5y6l0",
         {{0, {{3, 4}, {5, 6}}, 0, 2}}},
        {"no y repeats x", "x7l0", {{0, {{7, 7}}, 0, 2}}},
        {"a trailing p ends the last item", "x1y2l0p9", {{0, {{1, 2}}, 0, 2}}},
        {"no headers: black, width 2", "x1y1l0x2y2l0x3y3l1", {{0, {{1, 1}, {2, 2}}, 0, 2}, {1, {{3, 3}}, 0, 2}}},
        {"a returning number starts a new stroke with the same header",
         "x1y1l0x2y2l1x3y3l0c16711680n4l0c0n2l1",
         {{0, {{1, 1}}, 16711680, 4}, {1, {{2, 2}}, 0, 2}, {0, {{3, 3}}, 16711680, 4}}},
        {"numbers beyond the headers keep the defaults",
         "x1y1l0x2y2l5c255n3l0",
         {{0, {{1, 1}}, 255, 3}, {5, {{2, 2}}, 0, 2}}},
        {"an item without l after a stroke starts stroke -1",
         "x1y1l0x2y2",
         {{0, {{1, 1}}, 0, 2}, {-1, {{2, 2}}, 0, 2}}},
        {"the headers end the last point item and lend it their l",
         "x1y1l0x2y2c255n3l0",
         {{0, {{1, 1}, {2, 2}}, 255, 3}}},
        {"white space between records and the pad's line end",
         " x10 y20l0 \r\n x11y21l0c0n1l0\r\n",
         {{0, {{10, 20}, {11, 21}}, 0, 1}}},
    };
    for (const Case& c : cases)
        ExpectStrokes(c);
}

TEST(InkReading, BrokenTextGivesNoStrokeOrHarmlessOnes)
{
    // Numbers saturate to the int32 range. A negative stroke number gets no header, and a zero
    // byte inside the text is skipped like any other stray character.
    const Case cases[] = {
        {"empty", "", {}},
        {"blank", " \r\n\t", {}},
        {"no stroke numbers", "x5y6x7y8", {}},
        {"only headers make one point at the origin", "c0n2l0c255n3l1", {{0, {{0, 0}}, 0, 2}}},
        {"letters only", "xylcnp", {{0, {{0, 0}}, 0, 0}}},
        {"saturating numbers",
         "x99999999999y-99999999999l0",
         {{0, {{2147483647, -2147483647 - 1}}, 0, 2}}},
        {"negative stroke number takes no header", "x1y1l-3c255n3l0", {{-3, {{1, 1}}, 0, 2}}},
        {"garbage between letters", "x#y!l0", {{0, {{0, 0}}, 0, 2}}},
        {"zero byte inside", std::string("x1y2l0\0x3y4l0", 13), {{0, {{1, 2}, {3, 4}}, 0, 2}}},
    };
    for (const Case& c : cases)
        ExpectStrokes(c);
}

TEST(InkReading, HeaderFieldsReadAfterTheirOwnLetter)
{
    EXPECT_EQ(varnodoc::ParseInkColor("c255n3l1"), 255);
    EXPECT_EQ(varnodoc::ParseInkColor("n3l1"), 0);
    EXPECT_EQ(varnodoc::ParseInkWidth("c255n3l1"), 3);
    EXPECT_EQ(varnodoc::ParseInkWidth("c255l1"), 2);
    // The width is read only before the first 'l', so an 'n' after it gives 0.
    EXPECT_EQ(varnodoc::ParseInkWidth("cl1n3"), 0);  // the width is read only before the first 'l'
    // Without an 'l' the stroke number is -1; without an 'x' the point is (-1, -1).
    EXPECT_EQ(varnodoc::ParseInkStrokeNumber("x1y2"), -1);
    EXPECT_EQ(varnodoc::ParseInkPoint("y2l0"), (InkPoint{-1, -1}));
}

TEST(InkReading, ReadsALargeSignatureInOnePass)
{
    std::string text;
    const int points = 200000;
    // Point i belongs to stroke i / 1000, which gives 200 strokes of 1000 points each. Header s
    // has colour s, so the last stroke's colour is 199.
    for (int i = 0; i < points; ++i)
        text += "x" + std::to_string(i % 500) + "y" + std::to_string(i % 700) + "l" + std::to_string(i / 1000);
    for (int s = 0; s < points / 1000; ++s)
        text += "c" + std::to_string(s) + "n3l" + std::to_string(s);
    const auto strokes = ReadInkStrokes(text);
    ASSERT_EQ(strokes.size(), std::size_t(points / 1000));
    EXPECT_EQ(strokes.back().points.size(), 1000u);
    EXPECT_EQ(strokes.back().color, uint32_t(points / 1000 - 1));
}

}  // namespace
