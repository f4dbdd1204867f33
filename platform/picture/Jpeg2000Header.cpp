#include "Jpeg2000Header.h"

#include "PictureBytes.h"

#include <algorithm>

namespace quorvix {

namespace {

using namespace picture_bytes;

struct Box {
    std::string_view type;
    std::string_view contents;
};

// The box at the start of bytes, or nothing when its length does not fit.
std::optional<Box> BoxAt(std::string_view bytes)
{
    if (bytes.size() < 8) return std::nullopt;
    std::uint64_t length = Big32(bytes, 0);
    std::size_t header = 8;
    if (length == 1) {
        if (bytes.size() < 16) return std::nullopt;
        length = std::uint64_t(Big32(bytes, 8)) << 32 | Big32(bytes, 12);
        header = 16;
    } else if (length == 0) {
        length = bytes.size();  // the last box runs to the end
    }
    if (length < header || length > bytes.size()) return std::nullopt;
    return Box{bytes.substr(4, 4), bytes.substr(header, std::size_t(length) - header)};
}

// The first box of that type among the boxes that fill bytes.
std::optional<Box> FindBox(std::string_view bytes, std::string_view type)
{
    while (!bytes.empty()) {
        const auto box = BoxAt(bytes);
        if (!box) return std::nullopt;
        if (box->type == type) return box;
        // Every box takes at least its 8 header bytes, so the walk ends.
        bytes.remove_prefix(std::size_t(box->contents.data() + box->contents.size() - bytes.data()));
    }
    return std::nullopt;
}

}  // namespace

std::optional<Jpeg2000Size> ParseCodestreamSize(std::string_view bytes)
{
    // SOC, then SIZ with its fixed part: Lsiz Rsiz Xsiz Ysiz XOsiz YOsiz
    // XTsiz YTsiz XTOsiz YTOsiz Csiz, then three bytes a component.
    constexpr std::size_t kFixed = 4 + 38;
    if (bytes.size() < kFixed || Big16(bytes, 0) != 0xFF4F || Big16(bytes, 2) != 0xFF51) return std::nullopt;
    const std::uint32_t length = Big16(bytes, 4);
    const std::uint32_t xsiz = Big32(bytes, 8);
    const std::uint32_t ysiz = Big32(bytes, 12);
    const std::uint32_t xo = Big32(bytes, 16);
    const std::uint32_t yo = Big32(bytes, 20);
    const std::uint32_t xt = Big32(bytes, 24);
    const std::uint32_t yt = Big32(bytes, 28);
    const std::uint32_t xto = Big32(bytes, 32);
    const std::uint32_t yto = Big32(bytes, 36);
    const std::uint32_t components = Big16(bytes, 40);
    if (components == 0 || length != 38 + 3 * components || bytes.size() < 4 + length) return std::nullopt;
    if (xo >= xsiz || yo >= ysiz || xt == 0 || yt == 0 || xto > xo || yto > yo) return std::nullopt;
    // The first tile must hold a part of the picture.
    if (std::uint64_t(xto) + xt <= xo || std::uint64_t(yto) + yt <= yo) return std::nullopt;
    for (std::uint32_t c = 0; c < components; ++c) {
        const std::size_t at = kFixed + 3 * c;
        // Subsampling of 0 has no meaning; the decoder would divide by it.
        if (Byte(bytes, at + 1) == 0 || Byte(bytes, at + 2) == 0) return std::nullopt;
    }
    Jpeg2000Size size;
    size.width = xsiz - xo;
    size.height = ysiz - yo;
    size.components = components;
    size.tiles = Ceil(xsiz - xto, xt) * Ceil(ysiz - yto, yt);
    return size;
}

std::optional<Jpeg2000Size> ParseJp2Size(std::string_view bytes)
{
    const auto signature = BoxAt(bytes);
    if (!signature || signature->type != "jP  ") return std::nullopt;
    const auto codestream = FindBox(bytes, "jp2c");
    if (!codestream) return std::nullopt;
    auto size = ParseCodestreamSize(codestream->contents);
    if (!size) return std::nullopt;
    // The decoder sizes its colour work by the header box: the larger of the
    // two counts.
    if (const auto header = FindBox(bytes, "jp2h")) {
        const auto ihdr = FindBox(header->contents, "ihdr");
        if (!ihdr || ihdr->contents.size() < 14) return std::nullopt;
        size->height = std::max(size->height, Big32(ihdr->contents, 0));
        size->width = std::max(size->width, Big32(ihdr->contents, 4));
        size->components = std::max(size->components, Big16(ihdr->contents, 8));
    }
    return size;
}

}  // namespace quorvix
