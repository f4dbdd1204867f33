// The ink overlay: strokes drawn with the pen, erased stroke by stroke, and
// written as ink text in page points.
#include "DrawPreview.h"
#include "PointerInput.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QSettings>

#include <memory>
#include <optional>
#include <vector>

using testinput::Stroke;

namespace {

using Points = std::vector<QPoint>;

class DrawPreviewTest : public ::testing::Test {
protected:
    // Pen settings are kept under this organisation and application, so each test clears them
    // first to avoid inheriting another test's pen.
    void SetUp() override
    {
        QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).clear();
        page.resize(400, 300);
        page.show();
    }

    // The fixture's one ink store is cleared before each overlay is built on it, and the overlay
    // reads the pen from the current settings.
    std::unique_ptr<CDrawPreview> MakeOverlay()
    {
        // Each overlay starts empty, as a new ink window does.
        ink.Clear();
        auto overlay = std::make_unique<CDrawPreview>(&page, ink, quorvix::ReadViewSettings({}));
        overlay->setGeometry(0, 0, 400, 300);
        overlay->show();
        return overlay;
    }

    InkContent ink;
    QWidget page;
};

struct PenCase {
    const char* name;
    std::optional<int32_t> penColor;
    std::optional<int32_t> penWidth;
    std::vector<Points> strokes;
    const char* inkText;
};

TEST_F(DrawPreviewTest, PenStrokesBecomeInkTextInPagePoints)
{
    // The cases show pixels becoming page points at three quarters: 100,200 gives 75,150 and 4,4
    // gives 3,3. Each point record ends with its stroke number, l0 or l1. Each stroke then gets
    // one record of its colour after c, its width after n, and its stroke number.
    const PenCase cases[] = {
        {"a single click holds two equal points", {}, {}, {{{100, 200}, {100, 200}}}, "x75y150l0x75y150l0c0n2l0"},
        {"strokes of 3 and 2 points: five records, then two headers",
         {},
         {},
         {{{0, 0}, {4, 4}, {8, 8}}, {{-3, 10}, {53333, 20}}},
         "x0y0l0x3y3l0x6y6l0x-2y7l1x40000y15l1c0n2l0c0n2l1"},
        {"red pen of 5 pixels from the settings", 0x0000FF, 5, {{{10, 10}, {20, 10}}}, "x7y7l0x15y7l0c255n5l0"},
        {"a colour with the high bit set is written negative",
         int32_t(0x80000000u),
         {},
         {{{1, 1}, {1, 1}}},
         "x0y0l0x0y0l0c-2147483648n2l0"},
    };
    for (const PenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings outlive the overlay, so each case clears them before writing only the values it
        // sets.
        QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).clear();
        if (c.penColor) quorvix::CSettingsStore::WriteInt(QStringLiteral("PenColor"), *c.penColor);
        if (c.penWidth) quorvix::CSettingsStore::WriteInt(QStringLiteral("PenWidth"), *c.penWidth);
        auto overlay = MakeOverlay();
        for (const Points& points : c.strokes) Stroke(*overlay, points);
        EXPECT_EQ(overlay->GetInkText().toStdString(), c.inkText);
    }
}

// With no settings stored the pen is black and 2 pixels wide, the overlay starts in draw mode, and
// an overlay with no strokes writes empty text.
TEST_F(DrawPreviewTest, EmptyOverlayWritesEmptyTextWithBlackTwoPixelPen)
{
    auto overlay = MakeOverlay();
    EXPECT_EQ(overlay->GetInkText(), QString());
    EXPECT_EQ(overlay->GetPenColor(), 0u);
    EXPECT_EQ(overlay->GetPenWidth(), 2);
    EXPECT_EQ(overlay->GetMode(), CDrawPreview::kDrawMode);
}

TEST_F(DrawPreviewTest, NewPenSettingsReachOnlyNewStrokes)
{
    auto overlay = MakeOverlay();
    Stroke(*overlay, {{10, 10}, {20, 10}});
    // The first stroke keeps width 2 after the reload, and only the second stroke is written with
    // 5.
    quorvix::CSettingsStore::WriteInt(QStringLiteral("PenWidth"), 5);
    overlay->LoadPenSettings(quorvix::ReadViewSettings({}));
    Stroke(*overlay, {{10, 40}, {20, 40}});
    EXPECT_TRUE(overlay->GetInkText().endsWith(QStringLiteral("c0n2l0c0n5l1")));
}

struct EraseCase {
    const char* name;
    std::vector<Points> strokes;
    std::vector<QPoint> clicks;
    // Strokes are matched by index into `strokes`, listed from the oldest one left.
    std::vector<int> remaining;  // indexes into strokes, oldest first
};

// Strokes are found by their first point, which holds the drawn pixel coordinates, not page
// points, and the list is walked from head to tail.
std::vector<int> RemainingStrokes(const CDrawPreview& overlay, const std::vector<Points>& drawn)
{
    std::vector<int> left;
    const quorvix::CStrokeList& strokes = overlay.GetStrokes();
    for (auto position = strokes.GetHeadPosition(); position;) {
        const quorvix::CStroke* stroke = strokes.GetNext(position);
        for (std::size_t i = 0; i < drawn.size(); ++i)
            if (stroke->m_pointArray.front() == quorvix::InkPoint{drawn[i].front().x(), drawn[i].front().y()})
                left.push_back(int(i));
    }
    return left;
}

TEST_F(DrawPreviewTest, EraserRemovesOneStrokePerClick)
{
    const Points left{{10, 10}, {50, 10}};
    const Points crossing{{30, 0}, {30, 40}};
    const Points far{{200, 200}, {210, 220}};
    // A click removes at most one stroke, the older one where two overlap. It hits within one
    // pixel of a stroke's point box, and the box covers every point inside the points' extent, not
    // only the drawn line.
    const EraseCase cases[] = {
        {"a click on the overlap removes the older stroke only", {left, crossing}, {{30, 10}}, {1}},
        {"a second click removes the other", {left, crossing}, {{30, 10}, {30, 10}}, {}},
        {"one pixel outside the points still hits", {left}, {{51, 11}}, {}},
        {"two pixels outside misses", {left}, {{52, 10}, {10, 12}}, {0}},
        {"a click on nothing removes nothing", {left, far}, {{100, 100}}, {0, 1}},
        {"the box is the points' extent, not the line", {far}, {{201, 219}}, {}},
    };
    for (const EraseCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto overlay = MakeOverlay();
        for (const Points& points : c.strokes) Stroke(*overlay, points);
        overlay->ShowEraseMode();
        // In erase mode a click is sent as a stroke of two equal points, and it must not be added
        // as ink.
        for (QPoint click : c.clicks) Stroke(*overlay, {click, click});
        EXPECT_EQ(RemainingStrokes(*overlay, c.strokes), c.remaining);
        EXPECT_EQ(overlay->GetMode(), CDrawPreview::kEraseMode);
    }
}

TEST_F(DrawPreviewTest, SwitchingModesKeepsTheInkAndClearRemovesIt)
{
    auto overlay = MakeOverlay();
    Stroke(*overlay, {{10, 10}, {20, 20}});
    overlay->ShowEraseMode();
    overlay->ShowDrawMode();
    Stroke(*overlay, {{40, 40}, {40, 40}});
    EXPECT_EQ(overlay->GetStrokes().GetCount(), 2);
    overlay->Clear();
    EXPECT_EQ(overlay->GetStrokes().GetCount(), 0);
    EXPECT_TRUE(overlay->isVisible());
}

// A stroke whose press came before the overlay was hidden is dropped, even though a release and a
// move arrive after it is shown again.
TEST_F(DrawPreviewTest, StrokeCutOffByHidingIsNeverAdded)
{
    auto overlay = MakeOverlay();
    testinput::Press(*overlay, {10, 10});
    testinput::Move(*overlay, {20, 20});
    overlay->hide();
    overlay->show();
    testinput::Release(*overlay, {30, 30});
    testinput::Move(*overlay, {40, 40});
    EXPECT_EQ(overlay->GetStrokes().GetCount(), 0);
}

// The page is filled green so that a grab can tell ink from overlay: after drawing, the line's
// pixel is black and a pixel 30 below still shows the page's green.
TEST_F(DrawPreviewTest, PaintsInkOverThePageAndNothingElse)
{
    QPalette green = page.palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    page.setPalette(green);
    page.setAutoFillBackground(true);
    auto overlay = MakeOverlay();
    quorvix::CSettingsStore::WriteInt(QStringLiteral("PenWidth"), 4);
    overlay->LoadPenSettings(quorvix::ReadViewSettings({}));
    Stroke(*overlay, {{20, 50}, {120, 50}});
    const QImage image = page.grab().toImage();
    EXPECT_EQ(image.pixelColor(70, 50), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(70, 80), QColor(0, 128, 0));
}

}  // namespace
