/*
 * Walks a JPEG's marker segments, starting after the start-of-image marker, up to the first frame
 * header. From that header it reads the size, sample precision and component count. Every segment
 * length is checked against the byte count before anything in it is read.
 */
#include "JpegHeader.h"

#include "PictureBytes.h"

namespace pdfkit {

using namespace quorvix::picture_bytes;

std::optional<JpegInfo> ParseJpegHeader(std::string_view bytes)
{
    if (bytes.size() < 4 || Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8) return std::nullopt;
    size_t at = 2;
    // Every step moves forward by at least one byte, so the walk ends.
    while (at + 4 <= bytes.size()) {
        if (Byte(bytes, at) != 0xFF) return std::nullopt;
        const unsigned marker = Byte(bytes, at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // TEM and the restart markers stand alone and are two bytes long.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)  // image end or scan start before any frame
            return std::nullopt;
        // The length counts its own two bytes but not the marker. A segment at 20 with length 16
        // ends at 38, where the next marker is read.
        const unsigned length = Big16(bytes, at + 2);
        if (length < 2 || at + 2 + length > bytes.size()) return std::nullopt;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            if (length < 8) return std::nullopt;
            JpegInfo info;
            const unsigned precision = Byte(bytes, at + 4);
            info.height = static_cast<int>(Big16(bytes, at + 5));
            info.width = static_cast<int>(Big16(bytes, at + 7));
            info.components = static_cast<int>(Byte(bytes, at + 9));
            info.progressive = marker == 0xC2;
            if (precision != 8 || info.width == 0 || info.height == 0) return std::nullopt;
            if (info.components != 1 && info.components != 3 && info.components != 4) return std::nullopt;
            // Each component adds three bytes after the fixed six, so three components need a
            // length of at least 17.
            if (length < 8 + 3u * info.components) return std::nullopt;
            return info;
        }
        if (marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return std::nullopt;  // lossless, hierarchical or arithmetic coding
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace pdfkit
