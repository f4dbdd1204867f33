#include "PngBytes.h"
#include "ToolBarImages.h"

#include <gtest/gtest.h>
#include <QImage>

namespace {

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
    ASSERT_TRUE(images.BuildFromPngBytes(PngBytes(strip)));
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

    // The main toolbar's bitmap: the same twenty images in 16 colours.
    const QImage bitmap(QStringLiteral(":/bmp/128.bmp"), "BMP");
    EXPECT_EQ(bitmap.size(), QSize(480, 24));
    EXPECT_EQ(bitmap.colorCount(), 16);
    ASSERT_TRUE(images.Create(24, 24, 1, 28));
    ASSERT_TRUE(images.Load32BitBitmap(128));
    for (int list = 0; list < 4; ++list) EXPECT_EQ(images.GetImageList(list).size(), 20) << list;
}

// One pixel of a bitmap and what each look makes of it. The disabled grey is
// trunc(255 x sqrt(L / 255)) with L = 0.299 R + 0.587 G + 0.114 B, the hot and
// pressed channel trunc(255 x (c / 255)^1.4).
struct BitmapPixel {
    const char* name;
    QRgb pixel;
    QImage::Format format;
    QRgb grey;
    QRgb hot;
};

TEST(ToolBarImages, BitmapLooksFollowTheirFormulas)
{
    const BitmapPixel cases[] = {
        {"black", qRgb(0, 0, 0), QImage::Format_RGB888, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {"white", qRgb(255, 255, 255), QImage::Format_RGB888, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {"mid grey", qRgb(128, 128, 128), QImage::Format_RGB888, qRgb(180, 180, 180), qRgb(97, 97, 97)},
        {"darkest", qRgb(1, 1, 1), QImage::Format_RGB888, qRgb(15, 15, 15), qRgb(0, 0, 0)},
        {"blue", qRgb(45, 127, 249), QImage::Format_RGB888, qRgb(172, 172, 172), qRgb(22, 96, 246)},
        {"orange", qRgb(200, 100, 50), QImage::Format_RGB888, qRgb(177, 177, 177), qRgb(181, 68, 26)},
        // Magenta is the mask: transparent in every look.
        {"mask", qRgb(255, 0, 255), QImage::Format_RGB888, 0, 0},
        // A 32-bit bitmap keeps its alpha and has no mask.
        {"32-bit", qRgba(200, 100, 50, 100), QImage::Format_ARGB32, qRgba(177, 177, 177, 100), qRgba(181, 68, 26, 100)},
        {"32-bit magenta", qRgb(255, 0, 255), QImage::Format_ARGB32, qRgb(163, 163, 163), qRgb(255, 0, 255)},
    };
    for (const BitmapPixel& c : cases) {
        QImage bitmap(1, 1, c.format);
        bitmap.setPixel(0, 0, c.pixel);
        CToolBarImages images;
        ASSERT_TRUE(images.Create(1, 1, 1, 1));
        ASSERT_TRUE(images.BuildFromBitmapImage(bitmap)) << c.name;
        auto at = [&](int list) { return images.GetImageList(list)[0].pixel(0, 0); };
        const QRgb normal = c.pixel == qRgb(255, 0, 255) && c.format == QImage::Format_RGB888 ? 0 : c.pixel;
        EXPECT_EQ(at(CToolBarImages::kNormal), normal) << c.name;
        EXPECT_EQ(at(CToolBarImages::kDisabled), c.grey) << c.name;
        EXPECT_EQ(at(CToolBarImages::kHot), c.hot) << c.name;
        EXPECT_EQ(at(CToolBarImages::kPressed), c.hot) << c.name;
    }

    // Lists of 4 bits keep the normal images alone, masked.
    QImage two(2, 1, QImage::Format_RGB888);
    two.setPixel(0, 0, qRgb(255, 0, 255));
    two.setPixel(1, 0, qRgb(45, 127, 249));
    CToolBarImages plain;
    ASSERT_TRUE(plain.Create(1, 1, 0, 2));
    ASSERT_TRUE(plain.BuildFromBitmapImage(two));
    EXPECT_EQ(plain.GetColorFlags(), 4);
    ASSERT_EQ(plain.GetImageList(CToolBarImages::kNormal).size(), 2);
    EXPECT_EQ(plain.GetImageList(CToolBarImages::kNormal)[0].pixel(0, 0), 0u);
    EXPECT_EQ(plain.GetImageList(CToolBarImages::kNormal)[1].pixel(0, 0), qRgb(45, 127, 249));
    for (int list : {CToolBarImages::kHot, CToolBarImages::kDisabled, CToolBarImages::kPressed})
        EXPECT_TRUE(plain.GetImageList(list).isEmpty()) << list;
}

TEST(ToolBarImages, TheBitmapStandsInWhenThePngStripCannotBeUsed)
{
    constexpr unsigned kNoStrip = 9999;
    CToolBarImages images;
    ASSERT_TRUE(images.Create(24, 24, 1, 28));
    // From the strip, the images sit on the button face: no pixel is
    // transparent, not even the corner outside every drawing.
    ASSERT_TRUE(images.Build(448, 128));
    EXPECT_EQ(qAlpha(images.GetImageList(CToolBarImages::kNormal)[0].pixel(0, 0)), 255);
    // Without it, the bitmap gives all twenty, its mask transparent.
    ASSERT_TRUE(images.Build(kNoStrip, 128));
    for (int list = 0; list < 4; ++list) ASSERT_EQ(images.GetImageList(list).size(), 20) << list;
    EXPECT_EQ(qAlpha(images.GetImageList(CToolBarImages::kNormal)[0].pixel(0, 0)), 0);
    // Neither: no images.
    EXPECT_FALSE(images.Build(kNoStrip, kNoStrip));
}

}  // namespace
