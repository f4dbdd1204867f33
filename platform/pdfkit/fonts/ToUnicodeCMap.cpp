/*
 * Emits a ToUnicode CMap: a fixed header with a two-byte codespace, then bfchar entries that map
 * each glyph code to its UTF-16 text in hex, then the fixed trailer.
 */
#include "ToUnicodeCMap.h"

#include <cstdio>

namespace pdfkit {

namespace {

// Readers accept at most 100 entries per beginbfchar block.
constexpr size_t kEntriesPerBlock = 100;

void AppendHex16(std::string& out, unsigned value)
{
    char hex[5];
    // The mask keeps the output at exactly four hex digits.
    std::snprintf(hex, sizeof hex, "%04X", value & 0xFFFF);
    out += hex;
}

}  // namespace

std::string ToUnicodeCMap(const std::map<uint32_t, std::u16string>& glyphText)
{
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n"
        "12 dict begin\n"
        "begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n"
        "/CMapType 2 def\n"
        "1 begincodespacerange\n"
        "<0000> <FFFF>\n"
        "endcodespacerange\n";
    std::map<uint32_t, std::u16string> entries;
    for (const auto& [glyph, text] : glyphText)
        if (!text.empty() && glyph <= 0xFFFF) entries.emplace(glyph, text.substr(0, 256));
    auto it = entries.begin();
    while (it != entries.end()) {
        size_t block = 0;
        std::string lines;
        for (; it != entries.end() && block < kEntriesPerBlock; ++it, ++block) {
            lines += '<';
            AppendHex16(lines, it->first);
            lines += "> <";
            for (char16_t unit : it->second) AppendHex16(lines, unit);
            lines += ">\n";
        }
        // The count is known only after a block is filled. For example, 250 entries give blocks of
        // 100, 100 and 50, and empty input gives none.
        cmap += std::to_string(block) + " beginbfchar\n" + lines + "endbfchar\n";
    }
    cmap +=
        "endcmap\n"
        "CMapName currentdict /CMap defineresource pop\n"
        "end\n"
        "end\n";
    return cmap;
}

}  // namespace pdfkit
