// Millimetres, page points and view pixels.
#include "CPagrelo.h"
#include "PageMillimetres.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

using quorvix::MmRect;

TEST(PageMillimetres, ConvertsPointsMillimetresAndPixelsOnOneBasis)
{
    // Points to millimetres at 25/71 mm each, truncated.
    struct PointCase {
        double points;
        int mm;
    };
    for (const PointCase& c :
         std::initializer_list<PointCase>{{0, 0}, {71, 25}, {72, 25}, {100, 35}, {595, 209}, {842, 296}, {-10, -3}}) {
        EXPECT_EQ(quorvix::PointsToMm(c.points), c.mm) << c.points;
    }

    // Millimetres to view pixels: 96 per inch times the zoom, truncated.
    struct PixelCase {
        double mm;
        double zoom;
        int pixels;
    };
    for (const PixelCase& c : std::initializer_list<PixelCase>{{25.4, 1.0, 96},
                                                               {25.4, 0.5, 48},
                                                               {25.4, 2.0, 192},
                                                               {10, 1.0, 37},    // 37.795...
                                                               {10, 0.5, 18},    // 18.897...
                                                               {10, 2.0, 75},    // 75.590...
                                                               {210, 1.0, 793},  // 793.700...
                                                               {1, 0.25, 0}}) {
        EXPECT_EQ(quorvix::MmToPixels(c.mm, c.zoom), c.pixels) << c.mm << " mm at " << c.zoom;
    }

    // The page height comes from what was drawn; no resolution yet gives 0.
    EXPECT_DOUBLE_EQ(quorvix::PageHeightMm(1123, 96), 1123 * 25.4 / 96);
    EXPECT_DOUBLE_EQ(quorvix::PageHeightMm(2246, 192), 1123 * 25.4 / 96);
    EXPECT_EQ(quorvix::PageHeightMm(1123, 0), 0);
    // A page point (from the lower left, y up) as millimetres from the top left.
    EXPECT_EQ(quorvix::PagePointToMm(100, 742, 297), QPoint(35, 35));  // 297 - 261.27
}

TEST(PageMillimetres, PlacesARectangleOverThePageAtEveryZoomCentredOrScrolled)
{
    // An A4 page (595 x 842 points) in views smaller and larger than the page,
    // scrolled or not: the rectangle lands at the page origin plus its
    // millimetres in pixels, never clipped.
    const MmRect rc{10, 20, 60, 45};
    struct Case {
        double zoom;
        QSize viewport;
        QPoint scroll;
        QRect expected;
    };
    const Case cases[] = {
        // Page 397 x 561 px in a larger view: centred at (301, 119).
        {0.5, {1000, 800}, {0, 0}, QRect(QPoint(301 + 18, 119 + 37), QPoint(301 + 113 - 1, 119 + 85 - 1))},
        // Page 793 x 1123 px: wider view centres across, taller page scrolls.
        {1.0, {1000, 800}, {0, 0}, QRect(QPoint(103 + 37, 0 + 75), QPoint(103 + 226 - 1, 170 - 1))},
        {1.0, {1000, 800}, {0, 300}, QRect(QPoint(103 + 37, 75 - 300), QPoint(103 + 226 - 1, 170 - 300 - 1))},
        // Page 1587 x 2245 px in a smaller view, scrolled both ways.
        {2.0, {1000, 800}, {500, 100}, QRect(QPoint(75 - 500, 151 - 100), QPoint(453 - 500 - 1, 340 - 100 - 1))},
        {2.0, {400, 300}, {0, 0}, QRect(QPoint(75, 151), QPoint(453 - 1, 340 - 1))},
    };
    for (const Case& c : cases) {
        pageview::PageLayout layout;
        layout.pagePoints = QSizeF(595, 842);
        layout.zoom = c.zoom;
        layout.viewport = c.viewport;
        layout.scroll = c.scroll;
        EXPECT_EQ(quorvix::MmRectToView(rc, c.zoom, layout.Origin()), c.expected)
            << "zoom " << c.zoom << " view " << c.viewport.width() << "x" << c.viewport.height() << " scroll "
            << c.scroll.x() << "," << c.scroll.y();
    }
}

TEST(PageMillimetres, WildRectanglesLandFarOffThePageInOrder)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(quorvix::SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(quorvix::SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(quorvix::SaturatingAdd(2147483000, 647), kMax);
    EXPECT_EQ(quorvix::SaturatingAdd(-5, 7), 2);
    EXPECT_EQ(quorvix::MmToPixels(2147483000, 2.0), kMax);
    EXPECT_EQ(quorvix::MmToPixels(-2147483000, 2.0), kMin);

    struct Case {
        MmRect rc;
        QPoint origin;
    };
    const Case cases[] = {
        {{2147483000, 2147483000, kMax, kMax}, {100, 100}},
        {{kMin, kMin, kMax, kMax}, {-100, 50}},
        {{-2147483000, 10, -2147482000, 20}, {kMin + 5, 0}},
        {{10, 10, 20, 20}, {kMax, kMax}},
    };
    for (const Case& c : cases) {
        const QRect at = quorvix::MmRectToView(c.rc, 2.0, c.origin);
        // Far off any screen, edges in order, and right and bottom within int.
        EXPECT_TRUE(at.left() <= at.left() + at.width() && at.width() >= 0 && at.height() >= 0)
            << at.left() << " " << at.width();
        EXPECT_GE(std::max(std::abs(at.left()), std::abs(at.top())), 1 << 20) << at.left() << "," << at.top();
        EXPECT_LE(std::abs(at.left()), 1 << 28);
        EXPECT_LE(std::abs(at.top() + at.height()), 1 << 28);
    }
}

TEST(PageMillimetres, BoundsMouseMovesToThePageInPoints)
{
    EXPECT_EQ(quorvix::PagePointBounds({794, 1123}, 1.0), QRect(0, 0, 595, 842));
    EXPECT_EQ(quorvix::PagePointBounds({1588, 2246}, 2.0), QRect(0, 0, 595, 842));
    // A zoom not yet known counts as 100 %.
    EXPECT_EQ(quorvix::PagePointBounds({794, 1123}, 0.0), QRect(0, 0, 595, 842));
}

TEST(PageMillimetres, EmptiesARectangleWithoutArea)
{
    EXPECT_TRUE(MmRect().IsRectEmpty());
    EXPECT_FALSE((MmRect{1, 1, 2, 2}).IsRectEmpty());
    // Dragged up or left of its start.
    EXPECT_TRUE((MmRect{10, 10, 5, 20}).IsRectEmpty());
    EXPECT_TRUE((MmRect{10, 10, 20, 5}).IsRectEmpty());
}
