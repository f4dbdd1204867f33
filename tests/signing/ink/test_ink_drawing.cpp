#include "InkDrawing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using varnodoc::DrawInkStrokes;
using varnodoc::InkStrokeData;
using varnodoc::PathOperation;
using Kind = varnodoc::PathOperationKind;

PathOperation Color(double r, double g, double b) { return {Kind::SetColor, {r, g, b}}; }
PathOperation Cap(double v) { return {Kind::SetLineCap, {v}}; }
PathOperation Width(double v) { return {Kind::SetLineWidth, {v}}; }
PathOperation Move(double x, double y) { return {Kind::MoveTo, {x, y}}; }
PathOperation Curve(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return {Kind::CurveTo, {x1, y1, x2, y2, x3, y3}};
}
PathOperation Stroke() { return {Kind::Stroke, {}}; }

InkStrokeData Line(int points, int width = 2, uint32_t color = 0, int x0 = 100, int dx = 10)
{
    InkStrokeData s;
    s.width = width;
    s.color = color;
    for (int i = 0; i < points; ++i)
        s.points.push_back({x0 + dx * i, 100 + 5 * i});
    return s;
}

TEST(InkDrawing, DrawsSixPointsAsTwoCurvesAndLeavesTheLastPointOut)
{
    const InkStrokeData stroke = Line(6, 3, 255);
    const std::vector<PathOperation> expected = {
        Color(1, 0, 0), Cap(1), Width(2),
        Move(100, 742), Curve(100, 742, 110, 737, 120, 732), Stroke(),
        Move(120, 732), Curve(120, 732, 130, 727, 140, 722), Stroke(),
    };
    EXPECT_EQ(DrawInkStrokes({&stroke, 1}, 595, 842), expected);
}

TEST(InkDrawing, FivePointsGiveOneCurveThroughTheFirstThree)
{
    const InkStrokeData stroke = Line(5);
    const std::vector<PathOperation> expected = {
        Color(0, 0, 0), Cap(1), Width(1), Move(100, 742), Curve(100, 742, 110, 737, 120, 732), Stroke(),
    };
    EXPECT_EQ(DrawInkStrokes({&stroke, 1}, 595, 842), expected);
}

TEST(InkDrawing, LineWidthIsPenWidthLessOneAboveOne)
{
    const struct {
        int pen;
        double line;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {-4, -4}};
    for (const auto& c : cases) {
        const InkStrokeData stroke = Line(6, c.pen);
        const auto ops = DrawInkStrokes({&stroke, 1}, 595, 842);
        ASSERT_GE(ops.size(), 3u);
        EXPECT_EQ(ops[2], Width(c.line)) << "pen width " << c.pen;
    }
}

TEST(InkDrawing, SetsColourAndWidthButDrawsNothingForShortOrPageSizedStrokes)
{
    const struct {
        const char* name;
        InkStrokeData stroke;
    } cases[] = {
        {"four points", Line(4)},
        {"spans x 0 to 593 on a page 595 wide", [] {
             InkStrokeData s = Line(5, 2, 0, 0);
             s.points[4].x = 593;
             return s;
         }()},
        {"as high as the page", [] {
             InkStrokeData s = Line(5);
             s.points[4].y = 100 + 840;
             return s;
         }()},
    };
    for (const auto& c : cases) {
        const auto ops = DrawInkStrokes({&c.stroke, 1}, 595, 842);
        EXPECT_EQ(ops, (std::vector<PathOperation>{Color(0, 0, 0), Cap(1), Width(1)})) << c.name;
    }
}

TEST(InkDrawing, SplitsTheColourIntoItsBytes)
{
    const InkStrokeData stroke = Line(1, 2, 0x00336699);
    const auto ops = DrawInkStrokes({&stroke, 1}, 595, 842);
    ASSERT_FALSE(ops.empty());
    EXPECT_DOUBLE_EQ(ops[0].values[0], 0x99 * 0.00392156862745098);
    EXPECT_DOUBLE_EQ(ops[0].values[1], 0x66 * 0.00392156862745098);
    EXPECT_DOUBLE_EQ(ops[0].values[2], 0x33 * 0.00392156862745098);
}

TEST(InkDrawing, ExtremeCoordinatesDoNotOverflow)
{
    InkStrokeData stroke = Line(5);
    stroke.points[0] = {-2147483647 - 1, -2147483647 - 1};
    stroke.points[1] = {2147483647, 2147483647};
    const auto ops = DrawInkStrokes({&stroke, 1}, 595, 842);
    EXPECT_EQ(ops.size(), 3u);  // far wider than the page: not drawn
}

}  // namespace
