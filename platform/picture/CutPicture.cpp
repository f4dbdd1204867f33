#include "CutPicture.h"

#include "PictureBytes.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quorvix {

namespace {

using Bytes = std::string_view;
using namespace picture_bytes;

// Run-length rows, bottom row first, as pairs of bytes: a count and a colour,
// or 0 and an escape (0 ends a row, 1 the picture, 2 jumps ahead by the next
// two bytes, more is that many pixels as they are, padded to 16 bits).
bool RunLengthCutShort(Bytes bytes, std::size_t at, std::uint64_t rows, bool fourBits)
{
    std::uint64_t row = 0;
    while (row < rows) {
        if (at + 2 > bytes.size()) return true;
        const std::uint32_t count = Byte(bytes, at);
        const std::uint32_t escape = Byte(bytes, at + 1);
        at += 2;
        if (count != 0) continue;
        if (escape == 0) {
            ++row;
        } else if (escape == 1) {
            return false;
        } else if (escape == 2) {
            if (at + 2 > bytes.size()) return true;
            row += Byte(bytes, at + 1);
            at += 2;
        } else {
            const std::size_t length = fourBits ? (escape + 1) / 2 : escape;
            at += length + length % 2;
            if (at > bytes.size()) return true;
        }
    }
    return false;
}

bool BitmapCutShort(Bytes bytes)
{
    if (bytes.substr(0, 2) != "BM") return false;
    if (bytes.size() < 18) return true;
    const std::uint32_t infoSize = Little32(bytes, 14);
    if (bytes.size() < 14 + std::uint64_t(infoSize)) return true;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t colours = 0;
    std::uint32_t colourBytes = 4;
    if (infoSize == 12) {
        width = std::int16_t(Little16(bytes, 18));
        height = std::int16_t(Little16(bytes, 20));
        bits = Little16(bytes, 24);
        colourBytes = 3;
    } else if (infoSize >= 40) {
        width = std::int32_t(Little32(bytes, 18));
        height = std::int32_t(Little32(bytes, 22));
        bits = Little16(bytes, 28);
        compression = Little32(bytes, 30);
        colours = Little32(bytes, 46);
    } else {
        return false;
    }
    height = height < 0 ? -height : height;
    if (width <= 0 || height == 0 || bits == 0 || bits > 32) return false;
    // The rows follow the colour table (or the three colour masks of a
    // short header), or start where the file header says, when later.
    std::uint64_t start = 14 + std::uint64_t(infoSize);
    if (compression == 3 && infoSize < 108) start += 12;
    if (bits <= 8) start += std::uint64_t(colours ? colours : 1u << bits) * colourBytes;
    start = std::max<std::uint64_t>(start, Little32(bytes, 10));
    if (start > bytes.size()) return true;
    if (compression == 1 || compression == 2)
        return RunLengthCutShort(bytes, std::size_t(start), std::uint64_t(height), compression == 2);
    if (compression != 0 && compression != 3) return false;
    // Each row padded to 32 bits.
    const std::uint64_t row = Ceil(std::uint64_t(width) * bits, 32) * 4;
    return (bytes.size() - start) / row < std::uint64_t(height);
}

// How many pixels a GIF picture's coded data gives, counted up to wanted:
// the codes, least significant bit first, in blocks of a length byte and
// that many bytes, grow from minimum + 1 bits to 12 as the table fills.
std::uint64_t GifPixels(Bytes bytes, std::size_t at, std::uint32_t minimum, std::uint64_t wanted)
{
    const std::uint32_t clear = 1u << minimum;
    const std::uint32_t end = clear + 1;
    std::array<std::uint32_t, 4096> length{};
    for (std::uint32_t code = 0; code < clear; ++code) length[code] = 1;
    std::uint32_t next = end + 1;
    std::uint32_t size = minimum + 1;
    std::uint32_t previous = 0;
    bool first = true;
    std::uint32_t pending = 0;
    std::uint32_t pendingBits = 0;
    std::size_t blockLeft = 0;
    std::uint64_t pixels = 0;
    while (pixels < wanted) {
        while (pendingBits < size) {
            if (blockLeft == 0) {
                if (at >= bytes.size()) return pixels;
                blockLeft = Byte(bytes, at++);
                if (blockLeft == 0) return pixels;
            }
            if (at >= bytes.size()) return pixels;
            pending |= Byte(bytes, at++) << pendingBits;
            pendingBits += 8;
            --blockLeft;
        }
        const std::uint32_t code = pending & ((1u << size) - 1);
        pending >>= size;
        pendingBits -= size;
        if (code == clear) {
            next = end + 1;
            size = minimum + 1;
            first = true;
            continue;
        }
        if (code == end) return pixels;
        if (first) {
            if (code > clear) return pixels;
            pixels += 1;
            previous = code;
            first = false;
            continue;
        }
        if (code > next) return pixels;
        // A code not yet in the table is the previous string and its first pixel.
        pixels += code == next ? length[previous] + 1 : length[code];
        if (next < length.size()) {
            length[next] = length[previous] + 1;
            ++next;
            if (next == (1u << size) && size < 12) ++size;
        }
        previous = code;
    }
    return pixels;
}

// The first picture of a GIF file, which is the one that is read.
bool GifCutShort(Bytes bytes)
{
    if (bytes.substr(0, 6) != "GIF87a" && bytes.substr(0, 6) != "GIF89a") return false;
    if (bytes.size() < 13) return true;
    std::size_t at = 13;
    if (Byte(bytes, 10) & 0x80) at += 3u << ((Byte(bytes, 10) & 7) + 1);
    for (;;) {
        if (at >= bytes.size()) return true;
        const std::uint32_t introducer = Byte(bytes, at++);
        if (introducer == 0x21) {
            // An extension: its label, then blocks up to an empty one.
            ++at;
            for (;;) {
                if (at >= bytes.size()) return true;
                const std::uint32_t block = Byte(bytes, at++);
                if (block == 0) break;
                at += block;
            }
            continue;
        }
        if (introducer != 0x2C) return false;
        if (at + 9 > bytes.size()) return true;
        const std::uint64_t pixels = std::uint64_t(Little16(bytes, at + 4)) * Little16(bytes, at + 6);
        const std::uint32_t flags = Byte(bytes, at + 8);
        at += 9;
        if (flags & 0x80) at += 3u << ((flags & 7) + 1);
        if (at >= bytes.size()) return true;
        const std::uint32_t minimum = Byte(bytes, at++);
        // A code size no table of codes starts from gives no pixels.
        if (minimum < 1 || minimum > 11) return true;
        return GifPixels(bytes, at, minimum, pixels) < pixels;
    }
}

// The 8 x 8 blocks of a Huffman-coded frame: each takes at least one coded
// bit in every scan of its component's first coefficient.
std::uint64_t JpegBlocks(Bytes segment)
{
    if (segment.size() < 6) return 0;
    const std::uint64_t height = Big16(segment, 1);
    const std::uint64_t width = Big16(segment, 3);
    const std::uint32_t components = Byte(segment, 5);
    if (segment.size() < 6 + 3 * std::size_t(components)) return 0;
    std::uint32_t maxH = 0;
    std::uint32_t maxV = 0;
    for (std::uint32_t c = 0; c < components; ++c) {
        const std::uint32_t sampling = Byte(segment, 6 + 3 * c + 1);
        maxH = std::max(maxH, sampling >> 4);
        maxV = std::max(maxV, sampling & 15);
    }
    std::uint64_t blocks = 0;
    for (std::uint32_t c = 0; c < components; ++c) {
        const std::uint32_t sampling = Byte(segment, 6 + 3 * c + 1);
        if ((sampling >> 4) == 0 || (sampling & 15) == 0) return 0;
        blocks += Ceil(Ceil(width * (sampling >> 4), maxH), 8) * Ceil(Ceil(height * (sampling & 15), maxV), 8);
    }
    return blocks;
}

bool JpegCutShort(Bytes bytes)
{
    if (bytes.size() < 2 || Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8) return false;
    std::size_t at = 2;
    std::uint64_t blocks = 0;
    std::uint64_t coded = 0;
    for (;;) {
        // Bytes between segments are skipped, as the decoder skips them.
        at = bytes.find('\xFF', at);
        while (at < bytes.size() && Byte(bytes, at) == 0xFF) ++at;
        if (at >= bytes.size()) return true;
        const std::uint32_t marker = Byte(bytes, at++);
        if (marker == 0xD9) return coded * 8 < blocks;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (at + 2 > bytes.size()) return true;
        const std::size_t length = Big16(bytes, at);
        if (length < 2) return false;
        if (at + length > bytes.size()) return true;
        // Baseline, extended and progressive Huffman coding.
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) blocks = JpegBlocks(bytes.substr(at + 2, length - 2));
        at += length;
        if (marker != 0xDA) continue;
        // A scan's coded data runs up to the next marker other than a
        // restart; a 0xFF in it is followed by a 0 byte.
        const std::size_t start = at;
        for (;;) {
            at = bytes.find('\xFF', at);
            if (at == Bytes::npos || at + 1 >= bytes.size()) return true;
            const std::uint32_t following = Byte(bytes, at + 1);
            if (following != 0x00 && following != 0xFF && (following < 0xD0 || following > 0xD7)) break;
            at += following == 0xFF ? 1 : 2;
        }
        coded += at - start;
    }
}

// Qt reads uncompressed true-colour Targa files with the 2.0 footer, rows
// after the header, the picture's name and its colour map.
bool TargaCutShort(Bytes bytes)
{
    constexpr std::size_t kHeader = 18;
    constexpr std::size_t kFooter = 26;
    if (bytes.size() < kFooter || bytes.substr(bytes.size() - 18, 16) != "TRUEVISION-XFILE") return false;
    if (bytes.size() < kHeader) return true;
    const std::uint32_t bits = Byte(bytes, 16);
    if (Byte(bytes, 2) != 2 || (bits != 16 && bits != 24 && bits != 32)) return false;
    std::uint64_t start = kHeader + Byte(bytes, 0);
    if (Byte(bytes, 1) == 1) start += std::uint64_t(Little16(bytes, 5)) * Ceil(Byte(bytes, 7), 8);
    const std::uint64_t pixels = std::uint64_t(Little16(bytes, 12)) * Little16(bytes, 14);
    return start + pixels * (bits / 8) + kFooter > bytes.size();
}

}  // namespace

bool IsCutShort(std::string_view format, std::string_view bytes)
{
    if (format == "bmp") return BitmapCutShort(bytes);
    if (format == "gif") return GifCutShort(bytes);
    if (format == "jpeg") return JpegCutShort(bytes);
    if (format == "tga") return TargaCutShort(bytes);
    return false;
}

}  // namespace quorvix
