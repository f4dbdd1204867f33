#pragma once
// Images with an alpha channel, kept among the program's resources as PNG
// files: decoded with premultiplied colour in one of three looks and blended
// onto a picture.
#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QImage;

struct AlphaImage {
    int32_t width = 0;
    int32_t height = 0;
    // Four bytes per pixel, top row first: red, green, blue (premultiplied,
    // darkened or grey), then 255 - alpha.
    std::vector<uint8_t> pixels;

    uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width * 4; }
    const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width * 4; }
};

// Looks.
constexpr int kAlphaNormal = 0;
constexpr int kAlphaDarkened = 1;
constexpr int kAlphaGrey = 2;

// Decodes PNG bytes; null unless the expanded image has 8-bit red, green, blue
// and alpha. A damaged or oversized file gives null, never an abort.
std::unique_ptr<AlphaImage> DecodeAlphaPng(const QByteArray& bytes, int mode);
// Every look of the bytes from one decoding, indexed by look: what
// DecodeAlphaPng would give for each.
std::array<std::unique_ptr<AlphaImage>, 3> DecodeAlphaPngLooks(const QByteArray& bytes);

// Blends the image's rectangle starting at (srcX, srcY) onto dc at (x, y).
// dc must be in a 32-bit RGB format.
void DrawAlphaImage(QImage& dc, int x, int y, int width, int height, const AlphaImage& image, int srcX, int srcY);
