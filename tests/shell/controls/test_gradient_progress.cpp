// The gradient progress bar, on pixels: the moving segment's travel and
// reversal, clamping, and the gradient bands.
#include <gtest/gtest.h>

#include <QImage>

#include "GradientProgressCtrl.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kGrey = 0x808080;

uint32_t ColorRefAt(const QImage& image, int x, int y = 5)
{
    const QColor c = image.pixelColor(x, y);
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

QImage Render(CGradientProgressCtrl& bar)
{
    QImage image(bar.size(), QImage::Format_RGB32);
    bar.render(&image);
    return image;
}

// The painted bar as [first, last + 1) of the columns that differ from the
// background, or {0, 0} when there are none.
std::pair<int, int> BarColumns(const QImage& image, uint32_t background)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (ColorRefAt(image, x) != background) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
}

// A 100-pixel bar over the range 0 to 100, so range units are pixels.
struct SegmentBar {
    CGradientProgressCtrl bar;
    SegmentBar()
    {
        bar.resize(100, 10);
        bar.SetRange(0, 100);
        bar.SetBkColor(kWhite);
        bar.SetBarColor(kBlack);
        bar.ModifyStyle(0, CGradientProgressCtrl::PBS_MOVING_SEGMENT);
        bar.SetPos(0);
    }
};

TEST(GradientProgress, SegmentRunsOutAndComesBackFromTheOtherEdge)
{
    SegmentBar s;
    struct Expect {
        int steps;  // total steps taken so far
        std::pair<int, int> columns;
        bool fromRight;
    };
    const Expect expected[] = {
        {4, {0, 40}, false}, {10, {60, 100}, false}, {11, {70, 100}, false}, {13, {90, 100}, false},
        {14, {0, 0}, false}, {15, {90, 100}, true},  {18, {60, 100}, true},  {24, {0, 40}, true},
        {28, {0, 0}, true},  {29, {0, 10}, false},
    };
    int taken = 0;
    for (const Expect& e : expected) {
        while (taken < e.steps) {
            s.bar.StepIt();
            ++taken;
        }
        EXPECT_EQ(BarColumns(Render(s.bar), kWhite), e.columns) << "after " << e.steps << " steps";
        EXPECT_EQ((s.bar.GetStyle() & CGradientProgressCtrl::PBS_FROM_RIGHT) != 0, e.fromRight) << e.steps;
        EXPECT_LE(s.bar.GetPos(), 100) << "the position stays inside the range";
    }
}

TEST(GradientProgress, PositionsAreClampedAndOutOfRangePaintsOnlyBackground)
{
    CGradientProgressCtrl bar;
    bar.resize(100, 10);
    bar.SetRange(0, 100);
    bar.SetBkColor(kWhite);
    bar.SetBarColor(kBlack);
    EXPECT_EQ(bar.SetPos(250), 0);
    EXPECT_EQ(bar.GetPos(), 100);
    EXPECT_EQ(BarColumns(Render(bar), kWhite), (std::pair{0, 100}));
    bar.SetPos(-5);
    EXPECT_EQ(bar.GetPos(), 0);
    bar.SetPos(30);
    EXPECT_EQ(BarColumns(Render(bar), kWhite), (std::pair{0, 30}));
    // The ordinary bar starts over past the end.
    bar.SetPos(95);
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 0);
    // A range moved away from the position leaves only the background.
    bar.SetPos(30);
    bar.SetRange(50, 100);
    const QImage image = Render(bar);
    EXPECT_EQ(BarColumns(image, kWhite), (std::pair{0, 0}));
    // In moving-segment mode an absolute position beyond the segment's end
    // folds back and turns the direction.
    SegmentBar s;
    EXPECT_EQ(s.bar.SetPos(160), 0);
    EXPECT_EQ(s.bar.GetPos(), 20);
    EXPECT_NE(s.bar.GetStyle() & CGradientProgressCtrl::PBS_FROM_RIGHT, 0u);
    EXPECT_EQ(BarColumns(Render(s.bar), kWhite), (std::pair{80, 100}));
}

TEST(GradientProgress, GradientRunsBetweenItsColoursOverTheBarOrTheWholeLength)
{
    CGradientProgressCtrl bar;
    bar.resize(256, 10);
    bar.SetRange(0, 256);
    bar.SetBkColor(kWhite);
    bar.SetBarColor(kBlack, kGrey);

    // Over the whole length: a half-full bar reaches only the middle grey.
    bar.SetPos(128);
    QImage image = Render(bar);
    EXPECT_EQ(ColorRefAt(image, 0), kBlack);
    EXPECT_EQ(ColorRefAt(image, 127), 0x3F3F3Fu);
    EXPECT_EQ(ColorRefAt(image, 128), kWhite);

    // Over the bar itself: the same half bar runs the full gradient.
    bar.ModifyStyle(0, CGradientProgressCtrl::PBS_GRADIENT_OVER_BAR);
    image = Render(bar);
    EXPECT_EQ(ColorRefAt(image, 0), kBlack);
    EXPECT_EQ(ColorRefAt(image, 127), 0x7F7F7Fu);

    // Equal colours give one flat band; three colours two bands.
    bar.SetBarColor(kBlue, kBlue);
    image = Render(bar);
    EXPECT_EQ(ColorRefAt(image, 0), kBlue);
    EXPECT_EQ(ColorRefAt(image, 127), kBlue);
    bar.SetGradientColors({kRed, kBlack, kRed});
    bar.SetPos(256);
    image = Render(bar);
    EXPECT_EQ(ColorRefAt(image, 0), kRed);
    EXPECT_EQ(ColorRefAt(image, 127), 0x000002u);
    EXPECT_EQ(ColorRefAt(image, 128), kBlack);
    EXPECT_EQ(ColorRefAt(image, 255), 0x0000FDu);
}

TEST(GradientProgress, FewColourDeviceGetsFlatBands)
{
    // A black-to-white gradient would fade into the background on a device of
    // few colours: the bar draws in its first colour alone, up to the position.
    CGradientProgressCtrl bar;
    bar.resize(100, 10);
    bar.SetRange(0, 100);
    bar.SetBkColor(kWhite);
    bar.SetBarColor(kBlack, kWhite);
    for (int pos : {100, 60}) {
        bar.SetPos(pos);
        QImage mono(bar.size(), QImage::Format_Mono);
        mono.fill(1);
        bar.render(&mono);
        for (int x = 0; x < mono.width(); ++x)
            EXPECT_EQ(mono.pixelColor(x, 5), QColor(x < pos ? Qt::black : Qt::white)) << pos << " at " << x;
    }
}

}  // namespace
