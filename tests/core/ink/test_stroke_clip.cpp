// Strokes cut to a rectangle: parts inside kept as they are, segments cut
// where they cross an edge, a stroke that leaves and comes back split in two.
#include "StrokeClip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quorvix::CStrokeList;
using quorvix::InkPoint;
using quorvix::InkRect;

// "x,y;x,y|x,y" in list order.
std::string Describe(const CStrokeList& strokes)
{
    // Builds the text the tests compare: points as x,y joined by ';', strokes joined by '|', and
    // an empty string for an empty list.
    std::string out;
    for (auto position = strokes.GetHeadPosition(); position;) {
        const quorvix::CStroke* stroke = strokes.GetNext(position);
        if (!out.empty()) out += '|';
        for (std::size_t i = 0; i < stroke->m_pointArray.size(); ++i) {
            if (i) out += ';';
            out += std::to_string(stroke->m_pointArray[i].x) + ',' + std::to_string(stroke->m_pointArray[i].y);
        }
    }
    return out;
}

void Fill(CStrokeList& list, const std::vector<std::vector<InkPoint>>& strokes)
{
    // AppendNewStroke adds a stroke with the given width and colour to the list and returns it, so
    // its points can be set in place.
    for (const auto& points : strokes) quorvix::AppendNewStroke(list, 2, 0)->m_pointArray = points;
}

std::string Clip(const std::vector<std::vector<InkPoint>>& strokes, InkRect rect)
{
    CStrokeList list;
    Fill(list, strokes);
    CStrokeList inside;
    // The parts inside are appended to the second list, and the first list is only read, as the
    // second test checks.
    quorvix::ClipStrokes(list, rect, inside);
    return Describe(inside);
}

struct ClipCase {
    const char* name;
    std::vector<std::vector<InkPoint>> strokes;
    const char* inside;
};

TEST(StrokeClip, KeepsWhatLiesInsideAndCutsAtTheEdges)
{
    // Pixels 0 to 99 across and 0 to 49 down.
    const InkRect rect{0, 0, 99, 49};
    // Here is how the cut points arise. The segment (90,0) to (110,13) meets x = 99 at y = 13*9/20
    // = 5.85, which rounds to 6. The segment (90,45) to (110,55) meets y = 49 at x = 98, before it
    // reaches x = 99, so the bottom edge cuts it. The segment (90,10) to (110,30) meets x = 99 at
    // y = 19.
    const ClipCase cases[] = {
        {"inside: unchanged, a dot of one point and of two equal points too",
         {{{10, 10}, {20, 20}, {30, 15}}, {{5, 5}}, {{7, 7}, {7, 7}}},
         "10,10;20,20;30,15|5,5|7,7;7,7"},
        {"points on the edges are inside", {{{0, 0}, {99, 0}, {99, 49}, {0, 49}}}, "0,0;99,0;99,49;0,49"},
        {"leaving right ends on the edge", {{{90, 10}, {110, 30}, {120, 40}}}, "90,10;99,19"},
        {"leaving left", {{{10, 10}, {-10, 30}}}, "10,10;0,20"},
        {"coming in from the top starts on the edge", {{{10, -20}, {10, 10}}}, "10,0;10,10"},
        {"the cut point is the nearest pixel", {{{90, 0}, {110, 13}}}, "90,0;99,6"},
        {"leaving below and coming back makes two strokes",
         {{{50, 40}, {50, 60}, {70, 60}, {70, 40}}},
         "50,40;50,49|70,49;70,40"},
        {"one segment right across", {{{-10, 20}, {110, 20}}}, "0,20;99,20"},
        {"out near a corner by the edge it crosses first", {{{90, 45}, {110, 55}}}, "90,45;98,49"},
        {"leaving from a point on the edge adds it once", {{{50, 20}, {99, 20}, {120, 20}}}, "50,20;99,20"},
        {"wholly outside: nothing", {{{200, 200}, {300, 300}}, {{-5, 5}}, {{-10, -10}, {120, -5}}}, ""},
        {"extreme coordinates", {{{2147483647, 10}, {-2147483647 - 1, 10}}}, "99,10;0,10"},
    };
    // Every case runs against the same rectangle, each from a fresh list.
    for (const ClipCase& c : cases) EXPECT_EQ(Clip(c.strokes, rect), c.inside) << c.name;

    // A rectangle whose right or bottom lies before its left or top holds no point.
    EXPECT_EQ(Clip({{{5, 5}, {6, 6}}, {{5, 5}}}, {10, 10, 9, 20}), "");
    EXPECT_EQ(Clip({{{5, 5}, {6, 6}}, {{5, 5}}}, {0, 10, 20, 9}), "");
}

TEST(StrokeClip, PartsKeepTheirStrokesPenColourAndNumberAndLeaveTheSourceAlone)
{
    CStrokeList strokes;
    quorvix::CStroke* stroke = quorvix::AppendNewStroke(strokes, 5, 0x0000FF);
    stroke->m_nStrokeNumber = 7;
    stroke->m_pointArray = {{10, 10}, {10, 80}, {20, 80}, {20, 10}};
    quorvix::AppendNewStroke(strokes, 3, 0xFF0000)->m_pointArray = {{30, 10}, {40, 10}};

    CStrokeList inside;
    quorvix::ClipStrokes(strokes, {0, 0, 99, 49}, inside);
    // The first stroke goes below y 49 and comes back, so it becomes two parts, and both keep its
    // pen and stroke number 7.
    EXPECT_EQ(Describe(inside), "10,10;10,49|20,49;20,10|30,10;40,10");
    struct Look {
        uint32_t width;
        uint32_t color;
        int32_t number;
    };
    // The second stroke was never given a number, so it keeps its own pen and a stroke number of
    // 0.
    const Look looks[] = {{5, 0x0000FF, 7}, {5, 0x0000FF, 7}, {3, 0xFF0000, 0}};
    auto position = inside.GetHeadPosition();
    for (const Look& look : looks) {
        ASSERT_NE(position, nullptr);
        const quorvix::CStroke* part = inside.GetNext(position);
        EXPECT_EQ(part->m_nPenWidth, look.width);
        EXPECT_EQ(part->m_color, look.color);
        EXPECT_EQ(part->m_nStrokeNumber, look.number);
    }
    EXPECT_EQ(Describe(strokes), "10,10;10,80;20,80;20,10|30,10;40,10");
}

}  // namespace
