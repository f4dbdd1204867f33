#pragma once
// The ToUnicode map of a composite font: which characters each two-byte
// glyph code stands for, so viewers can search, select and copy the text.
#include <cstdint>
#include <map>
#include <string>

namespace pdfkit {

std::string ToUnicodeCMap(const std::map<uint32_t, std::u16string>& glyphText);

}  // namespace pdfkit
