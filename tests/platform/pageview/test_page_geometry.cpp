// Conversions between view pixels and page points, zoom steps, the render
// cache and the view history: the arithmetic every placement relies on.
#include "PageCache.h"
#include "PageGeometry.h"
#include "ViewHistory.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pageview;

namespace {

// One row of the parametrised test for a 600x800 point page: the zoom, viewport and scroll go in,
// and the expected pixel size, centring offset and a matching pair of view and page points come
// out.
struct ConversionCase {
    const char* name;
    double zoom;
    QSize viewport;
    QPoint scroll;
    QSize pagePixels;
    // Where the page's top left sits when the page is narrower or shorter than the viewport; 0 on
    // any axis where it overhangs. In the first row, (1000 - 400) / 2 = 300 and (600 - 533) / 2 =
    // 33.
    QPoint offset;
    QPointF view;
    QPointF page;  // points from the lower left corner, y up
};

// A 600 x 800 point page: 800 x 1067 pixels at 100 %.
const ConversionCase kConversions[] = {
    {"HalfZoomCentredBothWays", 0.5, {1000, 600}, {0, 0}, {400, 533}, {300, 33}, {300, 33}, {0, 800}},
    {"HalfZoomInsideThePage", 0.5, {1000, 600}, {0, 0}, {400, 533}, {300, 33}, {400, 133}, {150, 650}},
    {"FullZoomCentredAcrossOnly", 1.0, {1000, 900}, {0, 50}, {800, 1067}, {100, 0}, {100, 0}, {0, 762.5}},
    {"FullZoomScrolledViewSmallerThanPage", 1.0, {500, 400}, {100, 200}, {800, 1067}, {0, 0}, {0, 0}, {75, 650}},
    {"DoubleZoomScrolled", 2.0, {800, 600}, {400, 1000}, {1600, 2133}, {0, 0}, {100, 100}, {187.5, 387.5}},
    {"DoubleZoomLowerRightCorner", 2.0, {800, 600}, {800, 1533}, {1600, 2133}, {0, 0}, {800, 600}, {600, 0.125}},
};

class Conversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversions, MapViewPixelsAndPagePointsBothWays)
{
    const ConversionCase& c = GetParam();
    const PageLayout layout{{600, 800}, c.zoom, c.viewport, c.scroll};
    EXPECT_EQ(layout.PagePixels(), c.pagePixels);
    EXPECT_EQ(layout.Offset(), c.offset);
    // The page rectangle in viewport pixels is the offset minus the scroll. In
    // FullZoomCentredAcrossOnly that is (100,-50), so view y 0 is 50 pixels into the page, 37.5
    // points down, giving 800 - 37.5 = 762.5.
    EXPECT_EQ(layout.PageRect(), QRect(c.offset - c.scroll, c.pagePixels));
    const QPointF page = layout.ViewToPage(c.view);
    // The mapping uses the exact scale, not the rounded pixel size. At 2x, 2133 pixels is 2133 x
    // 72 / 192 = 799.875 points, leaving the lower right corner at y 0.125.
    EXPECT_NEAR(page.x(), c.page.x(), 1e-9);
    EXPECT_NEAR(page.y(), c.page.y(), 1e-9);
    const QPointF back = layout.PageToView(c.page);
    EXPECT_NEAR(back.x(), c.view.x(), 1e-9);
    EXPECT_NEAR(back.y(), c.view.y(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(PageLayout, Conversions, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageLayoutTest, ResolutionIsNinetySixPerInchTimesZoomUnrounded)
{
    // 0.21 x 96 = 20.16 shows that the resolution is not rounded to whole dots.
    EXPECT_DOUBLE_EQ(ResolutionAt(1.0), 96.0);
    EXPECT_DOUBLE_EQ(ResolutionAt(0.21), 20.16);
    EXPECT_DOUBLE_EQ(ResolutionAt(2.5), 240.0);
}

TEST(PageLayoutTest, ScrollRangeIsWhatThePageOverhangs)
{
    // Each axis is the page pixels minus the viewport, floored at 0: 800x1067 against 500x1200
    // gives (300,0), and 400x533 against 500x400 gives (0,133).
    EXPECT_EQ((PageLayout{{600, 800}, 1.0, {500, 1200}, {}}.ScrollRange()), QSize(300, 0));
    EXPECT_EQ((PageLayout{{600, 800}, 0.5, {500, 400}, {}}.ScrollRange()), QSize(0, 133));
}

TEST(PageLayoutTest, UnknownZoomCountsAsFullSizeInsteadOfDividingByZero)
{
    // With zoom 0 taken as 1.0, the page is exactly 800x1067 pixels and fills the viewport, so the
    // view origin is the page's top left, (0,800).
    const PageLayout layout{{600, 800}, 0.0, {800, 1067}, {}};
    EXPECT_EQ(layout.ViewToPage({0, 0}), QPointF(0, 800));
}

// A page box of [-2^31 -2^31 2^31-1 2^31-1] points is wider than any int
// count of pixels: sizes stop at the int range, and counts of them fit 64 bits.
TEST(PageLayoutTest, APageBoxOfAbsurdSizeSaturatesInsteadOfOverflowing)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    // At zoom 4 the page would be about 2.3e10 pixels across, so PagePixels stops at kMax. Because
    // the page overhangs, the offset is 0 and the scroll range is kMax minus the viewport.
    const PageLayout layout{{4294967295.0, 4294967295.0}, 4.0, {1000, 800}, {}};
    EXPECT_EQ(layout.PagePixels(), QSize(kMax, kMax));
    EXPECT_EQ(layout.ScrollRange(), QSize(kMax - 1000, kMax - 800));
    EXPECT_EQ(layout.Offset(), QPoint(0, 0));
    EXPECT_EQ(DevicePixels(layout.PagePixels(), 2.0), QSize(kMax, kMax));
    EXPECT_EQ(PixelCount(DevicePixels(layout.PagePixels(), 2.0)), qint64(kMax) * kMax);
    // Ordinary sizes are rounded as ever.
    EXPECT_EQ(DevicePixels(QSize(601, 800), 1.5), QSize(902, 1200));
    EXPECT_EQ(PixelCount(QSize(600, 800)), 480000);
}

TEST(PageLayoutTest, TopLeftPointRectanglesFollowZoomAndScroll)
{
    const PageLayout layout{{600, 800}, 2.0, {400, 400}, {10, 20}};
    // At zoom 2 the scale is 192 / 72 = 8/3, so x is 30 x 8/3 - 10 = 70 and y is 60 x 8/3 - 20 =
    // 140, with a size of 40x80. The offset is 0 because the page overhangs the 400x400 view.
    EXPECT_EQ(layout.TopLeftPointsToView({30, 60, 15, 30}), QRectF(70, 140, 40, 80));
}

TEST(ZoomSteps, StepToTheNextQuarterWithinLimits)
{
    struct Case {
        double from, in, out;
    };
    // Each row is {from, in, out}: stepping in goes to the next quarter above and stepping out to
    // the next below. Stepping out from 0.25 or 0.21 leaves the zoom as it is, and stepping in
    // from 4.0 stays at 4.0.
    const Case cases[] = {
        {1.0, 1.25, 0.75}, {0.3, 0.5, 0.25}, {0.21, 0.25, 0.21}, {0.25, 0.5, 0.25},
        {2.25, 2.5, 2.0},  {2.6, 2.75, 2.5}, {4.0, 4.0, 3.75},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomStepIn(c.from), c.in) << c.from;
        EXPECT_EQ(ZoomStepOut(c.from), c.out) << c.from;
    }
    double zoom = 0.25;
    // 0.25 + 15 x 0.25 = 4.0; then 12 steps out give 4.0 - 3.0 = 1.0. Quarters are exact in
    // binary, so no error builds up.
    for (int i = 0; i < 15; ++i) zoom = ZoomStepIn(zoom);
    EXPECT_EQ(zoom, 4.0);
    for (int i = 0; i < 12; ++i) zoom = ZoomStepOut(zoom);
    EXPECT_EQ(zoom, 1.0);  // exact, so callers may compare with ==
    // Zero is treated as an unknown zoom and gives 1.0, not the minimum.
    EXPECT_EQ(ClampZoom(0), 1.0);
    EXPECT_EQ(ClampZoom(100), kMaxZoom);
    EXPECT_EQ(ClampZoom(0.01), kMinZoom);
}

QImage Filled(int side)
{
    // ARGB32 takes 4 bytes a pixel: a 100-sided image is 40000 bytes, and a 50-sided one is 10000.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

TEST(PageCacheTest, EvictsLeastRecentlyUsedBeyondItsBudget)
{
    const qint64 one = Filled(100).sizeInBytes();
    PageCache cache(3 * one);
    for (int page = 0; page < 3; ++page) cache.Insert(KeyFor(page, 96), Filled(100));
    // Find counts as a use, so when page 3 arrives the stalest entry is page 1.
    EXPECT_FALSE(cache.Find(KeyFor(0, 96)).isNull());  // page 0 is now the freshest
    cache.Insert(KeyFor(3, 96), Filled(100));
    EXPECT_FALSE(cache.Contains(KeyFor(1, 96)));
    EXPECT_TRUE(cache.Contains(KeyFor(0, 96)));
    EXPECT_EQ(cache.Bytes(), 3 * one);
    // Replacing an entry does not count it twice.
    cache.Insert(KeyFor(3, 96), Filled(100));
    EXPECT_EQ(cache.Bytes(), 3 * one);
}

TEST(PageCacheTest, KeepsTheNewestImageEvenWhenItAloneIsOverBudget)
{
    // A budget of 10 bytes is smaller than any image, so each insert evicts everything older but
    // keeps the new one.
    PageCache cache(10);
    cache.Insert(KeyFor(0, 96), Filled(50));
    cache.Insert(KeyFor(1, 96), Filled(50));
    EXPECT_TRUE(cache.Contains(KeyFor(1, 96)));
    EXPECT_FALSE(cache.Contains(KeyFor(0, 96)));
    // AnyOfPage matches any resolution of a page and gives a null image when none is cached.
    EXPECT_FALSE(cache.AnyOfPage(1).isNull());
    EXPECT_TRUE(cache.AnyOfPage(0).isNull());
}

TEST(PageCacheTest, NeverEvictsThePinnedRenderingOnScreen)
{
    const qint64 one = Filled(100).sizeInBytes();
    PageCache cache(2 * one);
    cache.Insert(KeyFor(0, 96), Filled(100));
    cache.Pin(KeyFor(0, 96));
    // Eviction skips the pinned page 0, so pages 1 to 4 take turns in the one slot left and page 4
    // remains.
    for (int page = 1; page < 5; ++page) cache.Insert(KeyFor(page, 96), Filled(100));
    EXPECT_TRUE(cache.Contains(KeyFor(0, 96)));
    EXPECT_TRUE(cache.Contains(KeyFor(4, 96)));
    EXPECT_EQ(cache.Bytes(), 2 * one);
}

TEST(ViewHistoryTest, GoesBackAndForwardAndForgetsTheViewsAheadOnANewMove)
{
    ViewHistory history;
    // Leave records the view being left. Back and Forward take the current view and return the
    // view to go to, or nullopt.
    const ViewState a{0, 1.0, {}}, b{3, 1.0, {0, 40}}, c{5, 2.0, {}}, d{7, 1.0, {}};
    history.Leave(a);
    history.Leave(b);  // now on c
    EXPECT_EQ(history.Back(c), b);
    EXPECT_EQ(history.Back(b), a);
    EXPECT_FALSE(history.Back(a).has_value());
    EXPECT_EQ(history.Forward(a), b);
    // A new move clears every forward entry, here c.
    history.Leave(b);  // a new move from b to d
    EXPECT_FALSE(history.Forward(d).has_value());
    EXPECT_EQ(history.Back(d), b);
}

TEST(ViewHistoryTest, KeepsABoundedNumberOfViews)
{
    ViewHistory history;
    for (int page = 0; page < 250; ++page) history.Leave({page, 1.0, {}});
    int steps = 0;
    ViewState current{250, 1.0, {}};
    // Back returns nullopt once the oldest kept view is reached. The walk ends on page 150, the
    // oldest view still held after older ones were dropped.
    while (auto view = history.Back(current)) {
        current = *view;
        ++steps;
    }
    EXPECT_EQ(steps, int(ViewHistory::kMaxViews));
    EXPECT_EQ(current.page, 150);
}

}  // namespace
