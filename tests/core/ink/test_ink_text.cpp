/*
 * Checks the text form of ink strokes. The writer gives every point as an x, y and stroke index
 * record, followed by one colour, width and index header per stroke. The reader rebuilds strokes
 * from that text, and the tests cover well-formed, broken, oversized and hostile input. Describe
 * flattens a list so each case can be compared as one string. Strokes read back always come out 2
 * wide and black, whatever widths and colours were written.
 */
#include "InkText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quorvix::CStroke;
using quorvix::CStrokeList;
using quorvix::InkTextAction;

// "number:x,y;x,y|number:..." in list order; also checks that every stroke is
// read as 2 wide and black.
std::string Describe(const CStrokeList& strokes)
{
    // Walks the list with the head-position cursor, so strokes appear in the order they were
    // appended.
    std::string out;
    for (auto position = strokes.GetHeadPosition(); position;) {
        const CStroke* stroke = strokes.GetNext(position);
        EXPECT_EQ(stroke->m_nPenWidth, 2u);
        EXPECT_EQ(stroke->m_color, 0u);
        if (!out.empty()) out += '|';
        out += std::to_string(stroke->m_nStrokeNumber) + ':';
        for (std::size_t i = 0; i < stroke->m_pointArray.size(); ++i) {
            if (i) out += ';';
            out += std::to_string(stroke->m_pointArray[i].x) + ',' + std::to_string(stroke->m_pointArray[i].y);
        }
    }
    return out;
}

CStroke* Add(CStrokeList& list, uint32_t width, uint32_t color, std::initializer_list<quorvix::InkPoint> points)
{
    // AppendNewStroke creates and links the stroke; only its points are filled in here.
    CStroke* stroke = quorvix::AppendNewStroke(list, width, color);
    stroke->m_pointArray.assign(points);
    return stroke;
}

TEST(InkText, WritesPointRecordsThenStrokeHeaders)
{
    CStrokeList strokes(10);
    // An empty list writes nothing at all, not even a header.
    EXPECT_EQ(quorvix::WriteInkText(strokes), "");
    Add(strokes, 2, 0, {{10, 20}, {11, 22}});
    Add(strokes, 3, 255, {{30, 5}});
    // Points of stroke 0 then stroke 1, then the headers. "c255n3l1" is colour 255, width 3,
    // stroke 1.
    EXPECT_EQ(quorvix::WriteInkText(strokes), "x10y20l0x11y22l0x30y5l1c0n2l0c255n3l1");

    CStrokeList signedValues(10);
    Add(signedValues, 1, 16711680, {{-4, -2147483647 - 1}});
    // Colour 0xFFFFFFFF is written signed as -1. A stroke with no points writes only its header
    // "c-1n0l1".
    Add(signedValues, 0, 0xFFFFFFFF, {});
    EXPECT_EQ(quorvix::WriteInkText(signedValues), "x-4y-2147483648l0c16711680n1l0c-1n0l1");
}

TEST(InkText, ConvertsPixelsToPointsByTruncation)
{
    // Negatives truncate toward zero, so -3 gives -2, and 1 drops to 0.
    const std::pair<int32_t, int32_t> cases[] = {{100, 75}, {200, 150}, {-3, -2}, {53333, 40000}, {0, 0}, {1, 0}};
    for (auto [pixel, point] : cases) EXPECT_EQ(quorvix::PixelToPoint(pixel), point) << pixel;
}

struct ReadCase {
    std::string text;
    InkTextAction action;
    std::string strokes;  // as Describe writes them
};

TEST(InkText, ReadsGoodBrokenAndHostileTexts)
{
    const std::string before = "5:1,1";
    const std::string megabyteOfDigits(1 << 20, '9');
    // Unchanged keeps the starting stroke 5, for blank text and text over kInkTextMaxBytes.
    // Out-of-range numbers clamp to the int32 limits. Lowercase "<clear>" is no clear command, and
    // junk, whitespace and an embedded NUL are skipped between records.
    const ReadCase cases[] = {
        {"x10y20l0x11y22l0c0n2l0", InkTextAction::Replaced, "0:10,20;11,22"},
        {"x10y20l0x11y22l0x30y5l1c0n2l0c255n3l1", InkTextAction::Replaced, "0:10,20;11,22|1:30,5"},
        {"x1y1l0x2y2l1x3y3l0", InkTextAction::Replaced, "0:1,1|1:2,2|0:3,3"},
        {"<CLEAR>\r\n", InkTextAction::Cleared, ""},
        {"  <CLEAR>", InkTextAction::Cleared, ""},
        {"<clear>", InkTextAction::Replaced, "0:0,0"},
        {"", InkTextAction::Unchanged, before},
        {" \t\r\n ", InkTextAction::Unchanged, before},
        {"x5y6", InkTextAction::Replaced, ""},
        {"x7l0", InkTextAction::Replaced, "0:7,7"},
        {"x1y2l0p9", InkTextAction::Replaced, "0:1,2"},
        {"abc", InkTextAction::Replaced, ""},
        {"xxxx", InkTextAction::Replaced, ""},
        {"x1y2x3y4l0x5y6l0", InkTextAction::Replaced, "0:3,4;5,6"},
        {"x1y1l0x2y2", InkTextAction::Replaced, "0:1,1|-1:2,2"},
        {"c0n2l0x1y1l0", InkTextAction::Replaced, "0:0,0;1,1"},
        {"x1y2l0 junk x3y4l0", InkTextAction::Replaced, "0:1,2;3,4"},
        {"x1y2l0zz\r\nx3y4l1", InkTextAction::Replaced, "0:1,2|1:3,4"},
        {"x 12 y -7 l 0", InkTextAction::Replaced, "0:12,-7"},
        {"x99999999999y-99999999999l4294967296", InkTextAction::Replaced, "2147483647:2147483647,-2147483648"},
        {"x" + megabyteOfDigits + "y1l0", InkTextAction::Replaced, "0:2147483647,1"},
        {"x1l" + megabyteOfDigits, InkTextAction::Replaced, "2147483647:1,1"},
        {std::string(1 << 20, 'x'), InkTextAction::Replaced, ""},
        {std::string(std::string_view("x1y2l0\0x3y4l0", 13)), InkTextAction::Replaced, "0:1,2;3,4"},
        {std::string(quorvix::kInkTextMaxBytes + 1, ' '), InkTextAction::Unchanged, before},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        CStrokeList strokes(10);
        // A stroke numbered 5 that no read produces, so Describe can tell Unchanged from Replaced.
        Add(strokes, 2, 0, {{1, 1}})->m_nStrokeNumber = 5;
        EXPECT_EQ(quorvix::ReadInkText(c.text, strokes), c.action);
        EXPECT_EQ(Describe(strokes), c.strokes);
    }
}

TEST(InkText, ReadsBackWhatItWrote)
{
    CStrokeList written(10);
    Add(written, 4, 255, {{0, 0}, {-5, 17}, {2147483647, -2147483647 - 1}});
    Add(written, 2, 0, {{9, 9}});
    Add(written, 7, 65280, {{3, 4}, {5, 6}});

    CStrokeList read(10);
    // The round trip keeps the points and their stroke order, including both int32 extremes.
    // Strokes are numbered 0, 1 and 2 by their index, and the widths and colours written do not
    // come back.
    ASSERT_EQ(quorvix::ReadInkText(quorvix::WriteInkText(written), read), InkTextAction::Replaced);
    EXPECT_EQ(Describe(read), "0:0,0;-5,17;2147483647,-2147483648|1:9,9|2:3,4;5,6");
}

}  // namespace
