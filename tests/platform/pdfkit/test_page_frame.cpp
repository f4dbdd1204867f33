/*
 * Tests PageFrame, which takes a box from (x0, y0) to (x1, y1) with a Rotate value and gives the
 * visible width and height and a matrix from visible coordinates to user space. It also tests the
 * helpers that normalise Rotate and write numbers for content streams.
 */
#include "pdfkit/ContentBuilder.h"
#include "pdfkit/PageFrame.h"

#include <gtest/gtest.h>

using pdfkit::PageFrame;

namespace {

// Applies the six numbers [a b c d e f] as PDF does: x = a u + c v + e, y = b u + d v + f.
void Apply(const PageFrame& f, double u, double v, double& x, double& y)
{
    double m[6];
    f.Matrix(m);
    x = m[0] * u + m[2] * v + m[4];
    y = m[1] * u + m[3] * v + m[5];
}

}  // namespace

// The visible page's lower left corner and its upper right corner land on the
// user-space corners a viewer shows there, for every rotation.
TEST(PageFrame, MapsVisibleCornersForEveryRotation)
{
    struct Case {
        int rotate;
        double width, height;                 // visible
        double originX, originY, farX, farY;  // user space of (0,0) and (W,H)
    } cases[] = {
        {0, 400, 600, 10, 20, 410, 620},
        {90, 600, 400, 410, 20, 10, 620},
        {180, 400, 600, 410, 620, 10, 20},
        {270, 600, 400, 10, 620, 410, 20},
    };
    for (const Case& c : cases) {
        // The box runs 400 wide by 600 high; at 90 and 270 the two swap, and at 90 the visible
        // origin lands at (410, 20), the box's lower right.
        PageFrame f{10, 20, 410, 620, c.rotate};
        EXPECT_DOUBLE_EQ(f.Width(), c.width) << c.rotate;
        EXPECT_DOUBLE_EQ(f.Height(), c.height) << c.rotate;
        double x, y;
        Apply(f, 0, 0, x, y);
        EXPECT_DOUBLE_EQ(x, c.originX) << c.rotate;
        EXPECT_DOUBLE_EQ(y, c.originY) << c.rotate;
        Apply(f, f.Width(), f.Height(), x, y);
        EXPECT_DOUBLE_EQ(x, c.farX) << c.rotate;
        EXPECT_DOUBLE_EQ(y, c.farY) << c.rotate;
    }
}

TEST(PageFrame, NormalisesRotateAsViewersDo)
{
    struct Case {
        long long in;
        int out;
    } cases[] = {{0, 0}, {90, 90}, {-90, 270}, {450, 90}, {-720, 0}, {45, 0}, {1LL << 40, 0}};
    for (const Case& c : cases) EXPECT_EQ(pdfkit::NormaliseRotate(c.in), c.out) << c.in;
}

TEST(PageFrame, WritesNumbersWithoutExponentOrLocale)
{
    struct Case {
        double in;
        const char* out;
    } cases[] = {{0, "0"},    {-0.0, "0"},          {1.5, "1.5"}, {595.27559, "595.2756"},
                 {1e-9, "0"}, {1e12, "1000000000"}, {-3, "-3"}};
    for (const Case& c : cases) EXPECT_EQ(pdfkit::FormatPdfNumber(c.in), c.out) << c.in;
}
