#pragma once
// One font file in memory: FreeType reads its metrics and widths, HarfBuzz
// shapes text with it and cuts the subset that goes into the document.
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FontMatcher.h"

namespace pdfkit {

struct ShapedGlyph {
    uint32_t glyph = 0;
    // Positions in thousandths of the font size, as PDF text space counts them.
    double advance = 0;
    double xOffset = 0;
    double yOffset = 0;
    // The characters this glyph stands for; empty for the second and later
    // glyphs of one cluster.
    std::u16string text;
};

struct FaceMetrics {
    std::string postScriptName;
    double bbox[4] = {0, 0, 0, 0};  // thousandths of an em
    double ascent = 0;
    double descent = 0;
    double capHeight = 0;
    double italicAngle = 0;
    bool fixedPitch = false;
    bool serif = false;
    bool italic = false;
};

class FontFace {
public:
    // nullptr when the file cannot be read or is no font FreeType and HarfBuzz both accept.
    static std::unique_ptr<FontFace> Load(const FaceLocation& location);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FaceMetrics& Metrics() const { return m_metrics; }
    // TrueType outlines, the only kind embedded as CIDFontType2.
    bool HasTrueTypeOutlines() const { return m_trueType; }
    // False when the font's licence bits forbid embedding it.
    bool EmbeddingAllowed() const { return m_embeddable; }

    bool HasCharacter(char32_t c) const;
    // The glyph's advance width in thousandths of an em, from its horizontal metrics.
    double GlyphWidth(uint32_t glyph) const;
    std::vector<ShapedGlyph> Shape(const QString& text) const;
    // A font file that holds only `glyphs` (glyph numbers kept as they are);
    // empty on failure.
    std::string Subset(const std::set<uint32_t>& glyphs) const;

private:
    struct Handles;
    FontFace();

    std::string m_bytes;
    std::unique_ptr<Handles> m_handles;
    FaceMetrics m_metrics;
    unsigned m_unitsPerEm = 1000;
    bool m_trueType = false;
    bool m_embeddable = true;
};

}  // namespace pdfkit
