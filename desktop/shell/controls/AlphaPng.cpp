/*
 * Decodes a PNG held in memory with libpng into a 32-bit AlphaImage, then rewrites every pixel
 * into one of three looks, with the alpha byte inverted. DecodeAlphaPng converts one look;
 * DecodeAlphaPngLooks decodes once and converts a copy for each look. DrawAlphaImage blends the
 * result onto a QImage, using the inverted alpha as the share of the destination to keep. Any
 * libpng error returns by longjmp to DecodeInto, which frees libpng's structs and reports failure.
 */
#include "AlphaPng.h"

#include <QImage>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace {

// No toolbar strip comes near this; it keeps a hostile file from asking for
// gigabytes.
constexpr png_uint_32 kMaxSide = 8192;

struct MemoryFile {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void PngReadFromMemory(png_structp png, png_bytep buffer, png_size_t length)
{
    auto* file = static_cast<MemoryFile*>(png_get_io_ptr(png));
    // Because pos never exceeds size, the subtraction cannot wrap. A request past the end goes
    // through png_error and PngError's longjmp instead of giving a short read.
    if (length > file->size - file->pos) png_error(png, "read past the end of the resource");
    std::memcpy(buffer, file->data + file->pos, length);
    file->pos += length;
}

void PngError(png_structp png, png_const_charp)
{
    // libpng requires an error handler not to return; the jump lands at the setjmp in DecodeInto.
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void ConvertPixel(uint8_t* p, int mode)
{
    const unsigned a = p[3];
    if (mode == kAlphaGrey) {
        // Grey: each channel is multiplied by alpha and by its own fixed factor and truncated to a
        // whole number, then the three are added and capped at 255.
        const double g = static_cast<double>(static_cast<long>(p[0] * a * 0.001172549019607843)) +
                         static_cast<double>(static_cast<long>(p[1] * a * 0.0023019607843137255)) +
                         static_cast<double>(static_cast<long>(p[2] * a * 0.0004470588235294118));
        const uint8_t v = static_cast<uint8_t>(std::min(255.0, g));
        p[0] = p[1] = p[2] = v;
    } else {
        for (int c = 0; c < 3; ++c) {
            // Normal and darkened premultiply the colour: 200 at alpha 128 gives 200*128/255 =
            // 100.
            unsigned v = p[c] * a / 255;
            // Darkened then takes 15 off, floored at 0: 100 becomes 85, and 12 becomes 0.
            if (mode == kAlphaDarkened) v = v <= 15 ? 0 : v - 15;
            p[c] = static_cast<uint8_t>(v);
        }
    }
    // The stored byte is the share of the background that DrawAlphaImage keeps: an opaque pixel
    // stores 0, a fully transparent one 255.
    p[3] = static_cast<uint8_t>(255 - a);
}

// Kept free of objects with destructors: libpng leaves it by longjmp.
bool DecodeInto(MemoryFile* file, AlphaImage* out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // A non-zero return means PngError jumped back. Both structs are freed, and false makes
    // DecodeStraight drop its image and return null.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // A header wider or taller than kMaxSide raises an error before any rows are allocated.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_read_fn(png, file, PngReadFromMemory);
    png_read_png(png, info, PNG_TRANSFORM_EXPAND, nullptr);

    bool ok = false;
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info) * png_get_channels(png, info);
    png_bytepp rows = png_get_rows(png, info);
    // Only 8 bits times 4 channels passes; RGB without alpha (24), grey with alpha (16) and 16-bit
    // RGBA (64) are refused.
    if (rows && depth == 32 && width > 0 && height > 0) {
        out->width = static_cast<int32_t>(width);
        out->height = static_cast<int32_t>(height);
        out->pixels.resize(static_cast<size_t>(width) * height * 4);
        for (png_uint_32 y = 0; y < height; ++y)
            std::memcpy(out->Row(static_cast<int>(y)), rows[y], static_cast<size_t>(width) * 4);
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// The pixels as the file has them, before any look.
std::unique_ptr<AlphaImage> DecodeStraight(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return nullptr;
    MemoryFile file{reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()), 0};
    auto image = std::make_unique<AlphaImage>();
    if (!DecodeInto(&file, image.get())) return nullptr;
    return image;
}

std::unique_ptr<AlphaImage> InLook(std::unique_ptr<AlphaImage> image, int mode)
{
    for (int y = 0; y < image->height; ++y) {
        uint8_t* row = image->Row(y);
        for (int x = 0; x < image->width; ++x) ConvertPixel(row + x * 4, mode);
    }
    return image;
}

}  // namespace

std::unique_ptr<AlphaImage> DecodeAlphaPng(const QByteArray& bytes, int mode)
{
    std::unique_ptr<AlphaImage> image = DecodeStraight(bytes);
    return image ? InLook(std::move(image), mode) : nullptr;
}

std::array<std::unique_ptr<AlphaImage>, 3> DecodeAlphaPngLooks(const QByteArray& bytes)
{
    std::array<std::unique_ptr<AlphaImage>, 3> looks;
    // Decoded once; each look gets its own copy, stored at the index equal to its look constant. A
    // failed decode leaves all three null.
    const std::unique_ptr<AlphaImage> straight = DecodeStraight(bytes);
    if (!straight) return looks;
    for (int mode : {kAlphaNormal, kAlphaDarkened, kAlphaGrey})
        looks[mode] = InLook(std::make_unique<AlphaImage>(*straight), mode);
    return looks;
}

void DrawAlphaImage(QImage& dc, int x, int y, int width, int height, const AlphaImage& image, int srcX, int srcY)
{
    // Clips to what the image holds from (srcX, srcY): a 16-wide image drawn from srcX 10 with
    // width 16 gives 6 columns.
    width = std::min(width, image.width - srcX);
    height = std::min(height, image.height - srcY);
    if (width <= 0 || height <= 0 || srcX < 0 || srcY < 0) return;
    for (int row = 0; row < height; ++row) {
        const int dy = y + row;
        if (dy < 0 || dy >= dc.height()) continue;
        const uint8_t* src = image.Row(srcY + row) + srcX * 4;
        auto* dst = reinterpret_cast<QRgb*>(dc.scanLine(dy));
        for (int col = 0; col < width; ++col) {
            const int dx = x + col;
            if (dx < 0 || dx >= dc.width()) continue;
            const uint8_t* s = src + col * 4;
            const unsigned k = s[3];
            const QRgb d = dst[dx];
            // The destination is scaled by k/256 and added: k 0 (opaque) gives the image's colour,
            // while k 255 keeps 255/256 of the destination, so 200 becomes 199.
            const unsigned r = s[0] + (qRed(d) * k >> 8);
            const unsigned g = s[1] + (qGreen(d) * k >> 8);
            const unsigned b = s[2] + (qBlue(d) * k >> 8);
            dst[dx] = qRgb(std::min(r, 255u), std::min(g, 255u), std::min(b, 255u));
        }
    }
}
