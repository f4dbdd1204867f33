// The colour label: a swatch of one colour, or a small icon button that tells
// its owner of a click and shows the hand cursors while it does.
#include "ColorLabel.h"
#include "IconResources.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>

namespace {

// Sends a left-button mouse event at a point in the widget and returns whether the widget accepted
// it.
bool SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    // Events start out accepted, so the flag is cleared first; otherwise the return value could
    // not tell whether the label took the press.
    event.setAccepted(false);
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

// Renders the widget into a pixmap and reads one pixel, so the test checks what would be painted,
// not a stored value.
QColor PixelOf(CColorLabel& label, QPoint at)
{
    return label.grab().toImage().pixelColor(at);
}

TEST(ColorLabel, FillsWithItsColourAtOnce)
{
    CColorLabel label;
    label.resize(40, 30);
    label.show();
    EXPECT_EQ(label.GetColor(), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(label, {20, 15}), QColor(Qt::white));
    label.SetColor(0);
    EXPECT_EQ(PixelOf(label, {20, 15}), QColor(Qt::black));
    label.SetColor(0xFF0000);  // 0x00BBGGRR: blue
    EXPECT_EQ(label.GetColor(), 0xFF0000u);
    // The last pixel of the 40 x 30 label is blue too, so the fill covers the whole widget.
    EXPECT_EQ(PixelOf(label, {39, 29}), QColor(0, 0, 255));
    label.SetColor(0x0080FF);
    EXPECT_EQ(PixelOf(label, {0, 0}), QColor(255, 128, 0));
}

TEST(ColorLabel, DrawsItsIconInTheTopLeftCornerOverTheColour)
{
    CColorLabel label;
    label.resize(40, 40);
    label.show();
    label.SetColor(0xE1FFE1);
    label.SetIcon(quorvix::IDI_ACCEPT);
    const QImage image = label.grab().toImage();
    const QColor background(0xE1, 0xFF, 0xE1);
    int iconPixels = 0;
    // Counts pixels in the 24 x 24 top-left corner that differ from the background; more than 20
    // means an icon was drawn there.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) iconPixels += image.pixelColor(x, y) != background;
    EXPECT_GT(iconPixels, 20);
    for (QPoint outside : {QPoint(30, 10), QPoint(10, 30), QPoint(39, 39)})
        EXPECT_EQ(image.pixelColor(outside), background);
}

TEST(ColorLabel, IconButtonShowsHandCursorsAndReportsTheClick)
{
    QWidget owner;
    owner.resize(100, 100);
    CColorLabel label(&owner);
    label.setGeometry(10, 10, 24, 24);
    label.SetIcon(quorvix::IDI_CLOSE);
    owner.show();
    int clicks = 0;
    // The lambda counts each emission of clicked, so the count must not rise on a press alone.
    QObject::connect(&label, &CColorLabel::clicked, [&] { ++clicks; });

    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(SendMouse(label, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton)) << "the press stays with the label";
    EXPECT_EQ(label.cursor().shape(), Qt::ClosedHandCursor);
    EXPECT_EQ(clicks, 0);
    SendMouse(label, QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(clicks, 1);

    // Let go outside the label: no click.
    SendMouse(label, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    // The label is 24 pixels wide, so a release at x = 40 lands outside it and must not count as a
    // click.
    SendMouse(label, QEvent::MouseButtonRelease, {40, 5}, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
}

TEST(ColorLabel, SwatchWithoutIconNeverChangesTheCursor)
{
    QWidget owner;
    owner.setCursor(Qt::CrossCursor);
    CColorLabel label(&owner);
    label.SetColor(0x00FF00);
    owner.show();
    // WA_SetCursor stays unset, so the label never sets a cursor of its own and shows the owner's
    // cross cursor.
    EXPECT_FALSE(label.testAttribute(Qt::WA_SetCursor));
    SendMouse(label, QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton);
    EXPECT_FALSE(label.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(label.cursor().shape(), Qt::CrossCursor);
}

}  // namespace
