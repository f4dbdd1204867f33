#include "ToolBarImages.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>

namespace {

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

TEST(ToolBarImages, NormalHotAndDisabledFromOneImage)
{
    // Two 2 x 2 images side by side: opaque blue, then fully transparent.
    QImage strip(4, 2, QImage::Format_ARGB32);
    strip.fill(qRgba(0, 0, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) strip.setPixel(x, y, qRgba(40, 80, 200, 255));

    CToolBarImages images;
    images.SetBackground(QColor(240, 240, 240));
    ASSERT_TRUE(images.Create(2, 2, 1, 2));
    ASSERT_TRUE(images.BuildFromPngBytes(Png(strip)));
    for (int list = 0; list < 4; ++list) ASSERT_EQ(images.GetImageList(list).size(), 2) << list;
    EXPECT_TRUE(images.GetImageList(4).isEmpty());

    auto at = [&](int list, int index) { return images.GetImageList(list)[index].pixel(1, 1); };
    EXPECT_EQ(at(CToolBarImages::kNormal, 0), qRgb(40, 80, 200));
    EXPECT_EQ(at(CToolBarImages::kHot, 0), qRgb(25, 65, 185));
    EXPECT_EQ(at(CToolBarImages::kPressed, 0), qRgb(25, 65, 185));
    const int grey = int(40 * 255 * 0.001172549019607843) + int(80 * 255 * 0.0023019607843137255) +
                     int(200 * 255 * 0.0004470588235294118);
    EXPECT_EQ(at(CToolBarImages::kDisabled, 0), qRgb(grey, grey, grey));
    // Transparent pixels show the button face (less 1/256) in every look.
    for (int list = 0; list < 4; ++list) EXPECT_EQ(at(list, 1), qRgb(239, 239, 239)) << list;

    const QIcon icon = images.Icon(0);
    EXPECT_EQ(icon.pixmap(2, 2, QIcon::Disabled).toImage().pixel(0, 0), qRgb(grey, grey, grey));
    EXPECT_EQ(icon.pixmap(2, 2, QIcon::Active).toImage().pixel(0, 0), qRgb(25, 65, 185));
}

TEST(ToolBarImages, ProgramStripHoldsTwentyImages)
{
    CToolBarImages images;
    ASSERT_TRUE(images.Create(24, 24, 1, 28));
    ASSERT_TRUE(images.BuildFromBitmap(448));
    EXPECT_EQ(images.GetImageList(0).size(), 20);
    ASSERT_TRUE(images.Create(24, 24, 1, 13));
    ASSERT_TRUE(images.BuildFromBitmap(137));
    EXPECT_EQ(images.GetImageList(0).size(), 10);
}

}  // namespace
