#pragma once
// The size a JPEG 2000 file declares, read from its own headers before any
// decoder sees it: the decoder takes memory for what the header declares,
// for its tiles and for each of its components, before it reads a pixel.
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvix {

struct Jpeg2000Size {
    std::uint32_t width = 0;  // pixels of the picture itself, offsets left out
    std::uint32_t height = 0;
    std::uint32_t components = 0;
    std::uint64_t tiles = 0;
};

// The image and tile size (SIZ) of a bare codestream (.jpc, .j2k): it starts
// with the codestream's start and size markers. Nothing for anything else,
// broken, cut short or declaring a size of 0.
std::optional<Jpeg2000Size> ParseCodestreamSize(std::string_view bytes);

// The same for a JP2 box file: the size of the codestream that its jp2c box
// holds, which is what a decoder goes by, or the header box's (ihdr) where
// that declares more. A file without a codestream is broken.
std::optional<Jpeg2000Size> ParseJp2Size(std::string_view bytes);

}  // namespace quorvix
