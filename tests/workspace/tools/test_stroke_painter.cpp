/*
 * Tests DrawStroke, which paints a stroke's points at a given offset and scale in the stroke's
 * colour and reports whether it drew anything. Each test paints onto its own white image through
 * Draw, then checks chosen pixels.
 */
#include "StrokePainter.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

namespace {

// A fresh white 100 x 100 image means any other colour came from the stroke. drawn, when given,
// receives DrawStroke's result.
QImage Draw(const quorvix::CStroke& stroke, int xOffset, int yOffset, double scale, bool* drawn = nullptr)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool result = quorvix::DrawStroke(painter, stroke, xOffset, yOffset, scale);
    if (drawn) *drawn = result;
    return image;
}

TEST(StrokePainter, DrawsAtOffsetAndScaleInTheStrokeColour)
{
    quorvix::CStroke stroke(4, 0x000000FF);  // red as 0x00BBGGRR
    stroke.m_pointArray = {{10, 10}, {30, 10}};
    bool drawn = false;
    const QImage image = Draw(stroke, 5, 20, 2.0, &drawn);
    EXPECT_TRUE(drawn);
    // (10, 10) and (30, 10) at scale 2 and offset (5, 20): from (25, 40) to (65, 40).
    EXPECT_EQ(image.pixelColor(45, 40), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(45, 30), QColor(Qt::white));
    // (20, 15) lies 5 pixels below the unmoved, unscaled line (10, 10) to (30, 10), so white here
    // shows the stroke was not drawn at its raw place.
    EXPECT_EQ(image.pixelColor(20, 15), QColor(Qt::white));
}

TEST(StrokePainter, SinglePointLeavesADotAndNoPointsDrawNothing)
{
    quorvix::CStroke dot(6, 0x00FF0000);  // blue
    dot.m_pointArray = {{50, 50}};
    EXPECT_EQ(Draw(dot, 0, 0, 1.0).pixelColor(50, 50), QColor(0, 0, 255));

    quorvix::CStroke empty(2, 0);
    // Starting at true shows that DrawStroke itself wrote false.
    bool drawn = true;
    const QImage image = Draw(empty, 0, 0, 1.0, &drawn);
    EXPECT_FALSE(drawn);
}

}  // namespace
