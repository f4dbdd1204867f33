/*
 * Tests DrawInkStrokes, which turns a list of strokes into path operations. Each stroke yields
 * colour, line cap and width, then move-and-curve pairs, each ended by a stroke operation. Curves
 * start at every second point and use it as their first control point. Page y is the page height
 * minus the point's y. Strokes that are too short, or as wide or as high as the page, yield only
 * the three settings.
 */
#include "InkDrawing.h"
#include "RefPtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using varnodoc::CStroke;
using varnodoc::CStrokeList;
using varnodoc::PathOperation;
using Kind = varnodoc::PathOperationKind;

PathOperation Color(double r, double g, double b)
{
    return {Kind::SetColor, {r, g, b}};
}
PathOperation Cap(double v)
{
    return {Kind::SetLineCap, {v}};
}
PathOperation Width(double v)
{
    return {Kind::SetLineWidth, {v}};
}
PathOperation Move(double x, double y)
{
    return {Kind::MoveTo, {x, y}};
}
PathOperation Curve(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return {Kind::CurveTo, {x1, y1, x2, y2, x3, y3}};
}
PathOperation Stroke()
{
    return {Kind::Stroke, {}};
}

struct StrokeSpec {
    std::vector<quorvix::InkPoint> points;
    int width = 2;
    uint32_t color = 0;
};

// Points start at (x0, 100) and step 10 in x and 5 in y.
StrokeSpec Line(int points, int width = 2, uint32_t color = 0, int x0 = 100)
{
    StrokeSpec s{{}, width, color};
    for (int i = 0; i < points; ++i) s.points.push_back({x0 + 10 * i, 100 + 5 * i});
    return s;
}

// Draws the strokes as the library holds them: a list that owns each stroke.
std::vector<PathOperation> Draw(const std::vector<StrokeSpec>& specs, int width = 595, int height = 842)
{
    CStrokeList list;
    for (const StrokeSpec& spec : specs) {
        const quorvix::CRefPtr<CStroke> stroke = quorvix::MakeRef<CStroke>();
        stroke->m_pointArray = spec.points;
        stroke->m_nPenWidth = spec.width;
        stroke->m_color = spec.color;
        list.AddTail(stroke.Get());
    }
    return varnodoc::DrawInkStrokes(list, width, height);
}

TEST(InkDrawing, DrawsSixPointsAsTwoCurvesAndLeavesTheLastPointOut)
{
    // The points are (100,100) to (150,125) on a 842-high page, so y 100 becomes 742 and y 110
    // becomes 732. The curves run from point 0 to point 2 and from point 2 to point 4. Colour 255
    // is pure red, and pen width 3 gives line width 2.
    const std::vector<PathOperation> expected = {
        Color(1, 0, 0),
        Cap(1),
        Width(2),
        Move(100, 742),
        Curve(100, 742, 110, 737, 120, 732),
        Stroke(),
        Move(120, 732),
        Curve(120, 732, 130, 727, 140, 722),
        Stroke(),
    };
    EXPECT_EQ(Draw({Line(6, 3, 255)}), expected);
}

TEST(InkDrawing, FivePointsGiveOneCurveThroughTheFirstThree)
{
    // With five points only the curve from point 0 to point 2 is drawn.
    const std::vector<PathOperation> expected = {
        Color(0, 0, 0), Cap(1), Width(1), Move(100, 742), Curve(100, 742, 110, 737, 120, 732), Stroke(),
    };
    EXPECT_EQ(Draw({Line(5)}), expected);
}

TEST(InkDrawing, LineWidthIsPenWidthLessOneAboveOne)
{
    const struct {
        int pen;
        double line;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {-4, -4}};
    for (const auto& c : cases) {
        const auto ops = Draw({Line(6, c.pen)});
        ASSERT_GE(ops.size(), 3u);
        EXPECT_EQ(ops[2], Width(c.line)) << "pen width " << c.pen;
    }
}

TEST(InkDrawing, SetsColourAndWidthButDrawsNothingForShortOrPageSizedStrokes)
{
    const struct {
        const char* name;
        StrokeSpec stroke;
    } cases[] = {
        {"four points", Line(4)},
        {"spans x 0 to 593 on a page 595 wide",
         [] {
             StrokeSpec s = Line(5, 2, 0, 0);
             // The x coordinates run 0, 10, 20, 30 and then 593, so the stroke spans 593 on a
             // 595-wide page.
             s.points[4].x = 593;
             return s;
         }()},
        {"as high as the page",
         [] {
             StrokeSpec s = Line(5);
             // The y coordinates run from 100 to 940, a span of 840 on a 842-high page.
             s.points[4].y = 100 + 840;
             return s;
         }()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Draw({c.stroke}), (std::vector<PathOperation>{Color(0, 0, 0), Cap(1), Width(1)})) << c.name;
    }
}

TEST(InkDrawing, SplitsTheColourIntoItsBytes)
{
    const auto ops = Draw({Line(1, 2, 0x00336699)});
    ASSERT_FALSE(ops.empty());
    // The low byte is red, and 0.00392156862745098 is 1/255. For 0x00336699: red is 0x99, green is
    // 0x66 and blue is 0x33.
    EXPECT_DOUBLE_EQ(ops[0].values[0], 0x99 * 0.00392156862745098);
    EXPECT_DOUBLE_EQ(ops[0].values[1], 0x66 * 0.00392156862745098);
    EXPECT_DOUBLE_EQ(ops[0].values[2], 0x33 * 0.00392156862745098);
}

TEST(InkDrawing, ExtremeCoordinatesDoNotOverflow)
{
    StrokeSpec stroke = Line(5);
    // The span from INT_MIN to INT_MAX must be computed without overflow and judged far too wide.
    stroke.points[0] = {-2147483647 - 1, -2147483647 - 1};
    stroke.points[1] = {2147483647, 2147483647};
    const auto ops = Draw({stroke});
    EXPECT_EQ(ops.size(), 3u);  // far wider than the page: not drawn
}

}  // namespace
