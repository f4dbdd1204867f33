/*
 * Checks that ParseJpegHeader reads the size and number of components from JPEGs that Qt writes,
 * and refuses truncated, damaged or unsupported input.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "JpegHeader.h"

namespace {

std::string SavedJpeg(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded into memory and returned as bytes, so no file is written.
    image.save(&buffer, "JPEG");
    return bytes.toStdString();
}

}  // namespace

TEST(JpegHeader, ReadsFrameOfRealFiles)
{
    const auto colour = pdfkit::ParseJpegHeader(SavedJpeg(37, 11, QImage::Format_RGB32));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->width, 37);
    EXPECT_EQ(colour->height, 11);
    // An RGB32 image is saved with three components and a greyscale one with one.
    EXPECT_EQ(colour->components, 3);

    const auto grey = pdfkit::ParseJpegHeader(SavedJpeg(5, 6, QImage::Format_Grayscale8));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->components, 1);
}

TEST(JpegHeader, RefusesBrokenInput)
{
    const std::string good = SavedJpeg(8, 8, QImage::Format_RGB32);
    // The offset of the baseline frame marker; the patched cases below change single bytes at
    // offsets counted from it.
    const size_t sof = good.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    auto patched = [&](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const std::string cases[] = {
        "",
        "\xFF",
        "\xFF\xD8",
        "\x89PNG\r\n\x1a\n",
        std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),      // scan before frame
        std::string("\xFF\xD8\xFF\xE0\x00\x00", 6),      // length below 2
        std::string("\xFF\xD8\xFF\xE0\xFF\xFF\x00", 7),  // length beyond the end
        std::string("\xFF\xD8\x00\x00\x00\x00", 6),      // no marker
        good.substr(0, sof + 6),                         // frame cut short
        patched(sof + 1, '\xC3'),                        // lossless
        patched(sof + 1, '\xC9'),                        // arithmetic coding
        patched(sof + 4, 12),                            // 12-bit samples
        patched(sof + 5, 0).replace(sof + 6, 1, 1, 0),   // height 0
        patched(sof + 9, 2),                             // two components
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(pdfkit::ParseJpegHeader(bytes)) << testing::PrintToString(bytes.substr(0, 16));
}
