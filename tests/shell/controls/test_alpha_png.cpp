/*
 * Tests for a PNG decoder that turns RGBA bytes into an AlphaImage in one of several looks, and
 * for DrawAlphaImage, which blends such an image onto a QImage. Each test builds a QImage, encodes
 * it with PngBytes and decodes it either one look at a time with DecodeAlphaPng or all at once
 * with DecodeAlphaPngLooks, whose result is indexed by the same kAlpha constants. The expected
 * bytes show the stored form: colour scaled by alpha, then 255 minus alpha. For example, (200,
 * 100, 50) at alpha 128 becomes 100, 50, 25 and 127.
 */
#include "AlphaPng.h"
#include "PngBytes.h"

#include <gtest/gtest.h>
#include <QImage>

namespace {

// A 2 x 1 RGBA picture: an orange half-transparent pixel and opaque white.
QByteArray TwoPixels()
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 50, 128));
    image.setPixel(1, 0, qRgba(255, 255, 255, 255));
    return PngBytes(image);
}

// Reads the four bytes of pixel x in row 0, in the order red, green, blue, then the inverted alpha
// byte.
std::vector<int> PixelBytes(const AlphaImage& image, int x)
{
    const uint8_t* p = image.Row(0) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(AlphaPng, LooksFollowTheirFormulas)
{
    struct Row {
        int mode;
        std::vector<int> half;
        std::vector<int> white;
    };
    const Row rows[] = {
        {kAlphaNormal, {100, 50, 25, 127}, {255, 255, 255, 0}},
        {kAlphaDarkened, {85, 35, 10, 127}, {240, 240, 240, 0}},
        // The three truncated grey terms of white add up to 254, not 255.
        {kAlphaGrey, {61, 61, 61, 127}, {254, 254, 254, 0}},
    };
    // One look at a time, or all of them from one decoding.
    const auto looks = DecodeAlphaPngLooks(TwoPixels());
    for (const Row& r : rows) {
        const auto single = DecodeAlphaPng(TwoPixels(), r.mode);
        // Checks the single decoding and the matching entry of the combined decoding against the
        // same numbers.
        for (const AlphaImage* image : {single.get(), looks[r.mode].get()}) {
            ASSERT_TRUE(image) << r.mode;
            EXPECT_EQ(image->width, 2);
            EXPECT_EQ(image->height, 1);
            EXPECT_EQ(PixelBytes(*image, 0), r.half) << r.mode;
            EXPECT_EQ(PixelBytes(*image, 1), r.white) << r.mode;
        }
    }
}

TEST(AlphaPng, DarkenedLookStopsAtBlack)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(15, 16, 40, 255));
    // The darkened look takes 15 off each colour and stops at zero: 15 gives 0, 16 gives 1 and 40
    // gives 25.
    const auto dark = DecodeAlphaPng(PngBytes(image), kAlphaDarkened);
    ASSERT_TRUE(dark);
    EXPECT_EQ(PixelBytes(*dark, 0), (std::vector<int>{0, 1, 25, 0}));
}

TEST(AlphaPng, OnlyEightBitColourWithAlphaIsAnImage)
{
    QImage rgb(4, 4, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    QImage grey(4, 4, QImage::Format_Grayscale8);
    grey.fill(Qt::gray);
    QImage deep(4, 4, QImage::Format_RGBA64);
    deep.fill(QColor(10, 20, 30, 40));
    // The palette has a transparent entry 0 and an opaque red entry 1, so decoding must expand it
    // to RGBA with the alpha kept.
    QImage palette(4, 4, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 0, 0), qRgba(255, 0, 0, 255)});
    palette.fill(1);
    palette.setPixel(0, 0, 0);

    EXPECT_FALSE(DecodeAlphaPng(PngBytes(rgb), kAlphaNormal));
    EXPECT_FALSE(DecodeAlphaPng(PngBytes(grey), kAlphaNormal));
    EXPECT_FALSE(DecodeAlphaPng(PngBytes(deep), kAlphaNormal));
    const auto expanded = DecodeAlphaPng(PngBytes(palette), kAlphaNormal);
    ASSERT_TRUE(expanded);
    EXPECT_EQ(PixelBytes(*expanded, 0), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(PixelBytes(*expanded, 1), (std::vector<int>{255, 0, 0, 0}));
}

TEST(AlphaPng, DamagedFilesGiveNoImage)
{
    const QByteArray good = TwoPixels();
    QByteArray badCrc = good;
    // Flips a byte two places into the IDAT data, so the chunk no longer matches its CRC.
    badCrc[good.indexOf("IDAT") + 6] = static_cast<char>(badCrc[good.indexOf("IDAT") + 6] ^ 0x55);
    QByteArray hugeHeader = good;
    // Width field of the header: 0x7FFFFFFF.
    hugeHeader.replace(16, 4, QByteArray("\x7F\xFF\xFF\xFF", 4));
    const QByteArray broken[] = {
        {}, QByteArray("not a png at all"), good.left(8), good.left(good.size() / 2), badCrc, hugeHeader,
    };
    for (const QByteArray& bytes : broken) {
        EXPECT_FALSE(DecodeAlphaPng(bytes, kAlphaNormal)) << bytes.size();
        // A damaged input must give no image for any look, not just for the normal one.
        for (const auto& look : DecodeAlphaPngLooks(bytes)) EXPECT_FALSE(look) << bytes.size();
    }
}

TEST(AlphaPng, DrawingBlendsAndStaysInsideTheImage)
{
    const auto image = DecodeAlphaPng(TwoPixels(), kAlphaNormal);
    ASSERT_TRUE(image);
    QImage dc(4, 2, QImage::Format_RGB32);
    dc.fill(qRgb(100, 100, 100));
    // Asks for more than the image has from column 0: limited to 2 x 1.
    DrawAlphaImage(dc, 1, 1, 10, 10, *image, 0, 0);
    EXPECT_EQ(dc.pixel(1, 1), qRgb(100 + 49, 50 + 49, 25 + 49));
    EXPECT_EQ(dc.pixel(2, 1), qRgb(255, 255, 255));
    EXPECT_EQ(dc.pixel(3, 1), qRgb(100, 100, 100));
    EXPECT_EQ(dc.pixel(1, 0), qRgb(100, 100, 100));

    QImage transparent(1, 1, QImage::Format_ARGB32);
    transparent.setPixel(0, 0, qRgba(0, 0, 0, 0));
    const auto clear = DecodeAlphaPng(PngBytes(transparent), kAlphaNormal);
    ASSERT_TRUE(clear);
    QImage bg(1, 1, QImage::Format_RGB32);
    bg.fill(qRgb(200, 100, 0));
    // A fully transparent pixel stores 255 as its inverted alpha, so the background keeps 255/256
    // of itself: 200 gives 199 and 100 gives 99.
    DrawAlphaImage(bg, 0, 0, 1, 1, *clear, 0, 0);
    EXPECT_EQ(bg.pixel(0, 0), qRgb(199, 99, 0));

    // A source column past the image draws nothing.
    DrawAlphaImage(bg, 0, 0, 1, 1, *image, 2, 0);
    EXPECT_EQ(bg.pixel(0, 0), qRgb(199, 99, 0));
}

}  // namespace
