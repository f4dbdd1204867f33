#pragma once
// Just enough of a JPEG file's markers to embed it as it is (DCT) in a PDF.
#include <optional>
#include <string_view>

namespace pdfkit {

struct JpegInfo {
    int width = 0;
    int height = 0;
    int components = 0;  // 1 grey, 3 colour, 4 CMYK
    bool progressive = false;
};

// The frame header of a baseline, extended or progressive Huffman JPEG with
// 8-bit samples; nothing for anything else, broken or cut short.
std::optional<JpegInfo> ParseJpegHeader(std::string_view bytes);

}  // namespace pdfkit
