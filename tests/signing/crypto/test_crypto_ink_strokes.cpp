/*
 * Tests how ink text made of x, y, l, c and n items is read into a stroke list. Points are grouped
 * into strokes by their l number, colour and width come from the header group at the same
 * position, and defaults apply when an item is missing or out of range. Describe flattens a list
 * into one string, so each case compares against a single expected text.
 */
#include "InkStrokeReader.h"
#include "InkText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using varnodoc::CStroke;
using varnodoc::CStrokeList;

// "number:x,y;x,y c<colour> w<width>|..." in list order.
std::string Describe(const CStrokeList& strokes)
{
    std::string out;
    // The walk relies on GetNext returning the current stroke and moving position on. A null
    // position ends it.
    for (auto position = strokes.GetHeadPosition(); position;) {
        const CStroke* stroke = strokes.GetNext(position);
        if (!out.empty()) out += '|';
        out += std::to_string(stroke->m_nStrokeNumber) + ':';
        for (std::size_t i = 0; i < stroke->m_pointArray.size(); ++i) {
            if (i) out += ';';
            out += std::to_string(stroke->m_pointArray[i].x) + ',' + std::to_string(stroke->m_pointArray[i].y);
        }
        out += " c" + std::to_string(stroke->m_color) + " w" + std::to_string(stroke->m_nPenWidth);
    }
    return out;
}

TEST(CryptoInkStrokes, TakesColourAndWidthFromTheHeaderAtTheStrokePosition)
{
    std::string manyStrokesLongHeader;
    // 20000 points whose l alternates between 0 and 1, so each point starts its own stroke. They
    // are followed by one header whose width is a million '3' digits. Only the first stroke takes
    // that header, and its width saturates at 2147483647.
    for (int i = 0; i < 20000; ++i) manyStrokesLongHeader += i % 2 ? "x1l1" : "x1l0";
    manyStrokesLongHeader += "c7n" + std::string(1 << 20, '3') + "l0";

    // Worked limits from these cases: c-1 reads back as 4294967295, so colour is kept unsigned.
    // n-5 clamps to width 0. Eleven-digit numbers saturate at 2147483647. Text longer than
    // kInkTextMaxBytes yields no strokes.
    const std::pair<std::string, std::string> cases[] = {
        {"x10y20l0x11y22l0x30y5l1c0n2l0c255n3l1", "0:10,20;11,22 c0 w2|1:30,5 c255 w3"},
        {"x5y6x7y8", ""},
        {"x1y2x3y4l0x5y6l0", "0:3,4;5,6 c0 w2"},
        {"x7l0", "0:7,7 c0 w2"},
        {"x1y2l0p9", "0:1,2 c0 w2"},
        {"x1y1l0x2y2l1", "0:1,1 c0 w2|1:2,2 c0 w2"},
        // Headers match by position; their own l is not read.
        {"x1y1l0x2y2l1c9n4l1c8n5l0", "0:1,1 c9 w4|1:2,2 c8 w5"},
        {"x1y1l0x2y2x3y3l0c7n4l0", "0:1,1 c7 w4|-1:2,2 c0 w2|0:3,3 c7 w4"},
        {"x1y1l3c7n4l3", "3:1,1 c0 w2"},
        {"x1y1l0c255n-5l0", "0:1,1 c255 w0"},
        {"x1y1l0c16711680l0", "0:1,1 c16711680 w2"},
        {"x1y1l0c99999999999n99999999999l0", "0:1,1 c2147483647 w2147483647"},
        {"x1y1l0c-1n1l0", "0:1,1 c4294967295 w1"},
        {"", ""},
        {"garbage", ""},
        {std::string(quorvix::kInkTextMaxBytes + 1, 'x'), ""},
    };
    for (const auto& [text, strokes] : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        // Each list first gets one stroke from "x9y9l0", and no expected result shows it. So
        // ReadInkStrokes replaces the list's contents rather than appending.
        CStrokeList list(10);
        varnodoc::ReadInkStrokes("x9y9l0", list);
        varnodoc::ReadInkStrokes(text, list);
        EXPECT_EQ(Describe(list), strokes);
    }

    CStrokeList list(10);
    varnodoc::ReadInkStrokes(manyStrokesLongHeader, list);
    ASSERT_EQ(list.GetCount(), 20000);
    auto position = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(position)->m_nPenWidth, 2147483647);
    EXPECT_EQ(list.GetNext(position)->m_nPenWidth, 2);
}

TEST(CryptoInkStrokes, ItemParsersFallBackToTheirDefaults)
{
    // Without an l the stroke number is -1. The space after l is skipped, so "l 17" gives 17.
    EXPECT_EQ(varnodoc::ParseInkStrokeNumber("x1y2"), -1);
    EXPECT_EQ(varnodoc::ParseInkStrokeNumber("x1y2l 17"), 17);
    const varnodoc::InkItemPoint noX = varnodoc::ParseInkPoint("y2l0");
    EXPECT_EQ(noX.x, -1);
    EXPECT_EQ(noX.y, -1);
    // A y read only after an x: here y takes x's value, 3, as it does in "x7l0" from the previous
    // test.
    const varnodoc::InkItemPoint yBeforeX = varnodoc::ParseInkPoint("y5x3");
    EXPECT_EQ(yBeforeX.x, 3);
    EXPECT_EQ(yBeforeX.y, 3);
    EXPECT_EQ(varnodoc::ParseInkColor("n2l0"), 0);
    EXPECT_EQ(varnodoc::ParseInkColor("c255n2l0"), 255);
    // Colour defaults to 0 and width to 2, and a negative width is clamped to 0.
    EXPECT_EQ(varnodoc::ParseInkWidth("c255"), 2);
    EXPECT_EQ(varnodoc::ParseInkWidth("c255n-3l0"), 0);
}

}  // namespace
