#pragma once
// Pictures whose data ends before the picture their header declares. Qt's
// readers of these kinds take such a file for a whole picture: they fill
// what is missing with black, or with the background, and report nothing,
// so a file cut short, or a header of a few bytes that declares millions of
// pixels, would be read as a picture. Told from the bytes alone, before any
// pixel is decoded.
#include <string_view>

namespace quorvix {

// Whether the bytes of a picture of the format (Qt's name: "bmp", "gif",
// "jpeg", "tga") end before its pixels do: before the rows of an uncompressed
// bitmap or Targa picture, before the end of a run-length bitmap, a GIF's
// first picture or a JPEG file, or, for Huffman-coded JPEG, with fewer coded
// bits than its 8 x 8 blocks need. false for other formats, and for bytes
// that do not begin as such a picture: their reader refuses those itself.
bool IsCutShort(std::string_view format, std::string_view bytes);

}  // namespace quorvix
