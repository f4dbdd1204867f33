#pragma once
// A picture as the bytes of a PNG file, for the decoders under test.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QByteArray>
#include <QImage>

inline QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}
