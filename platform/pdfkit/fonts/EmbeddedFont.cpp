/*
 * Builds a Type 0 font with Identity-H encoding over one font face, for text written as glyph
 * numbers. The constructor creates the font descriptor, the CID font and the Type 0 dictionary as
 * indirect objects at the start. Each ShowOperators call shapes a line, writes TJ and Ts
 * operators, and records the width and text of each glyph it uses. Finish, called after the last
 * line, subsets the face to the recorded glyphs, renames all three objects with a subset tag, and
 * adds the widths, the embedded font file and the ToUnicode map. Glyphs shown after Finish are in
 * neither the subset nor /W.
 */
#include "EmbeddedFont.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "PdfNumber.h"
#include "StreamData.h"
#include "ToUnicodeCMap.h"

namespace pdfkit {

namespace {

QPDFObjectHandle Name(const std::string& name)
{
    return QPDFObjectHandle::newName("/" + name);
}

QPDFObjectHandle Number(double value)
{
    return QPDFObjectHandle::newReal(PdfNumber(value, 3));
}

std::string GlyphHex(uint32_t glyph)
{
    // Five bytes hold four hex digits and the terminator, and the mask keeps the value to four
    // digits: glyph 300 gives "012C".
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", glyph & 0xFFFF);
    return hex;
}

// /W as runs of consecutive glyph numbers: [first [w w w] first [w] ...].
QPDFObjectHandle WidthArray(const std::map<uint32_t, double>& widths)
{
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    QPDFObjectHandle run;
    uint32_t next = 0;
    // widths is ordered by glyph, so a run breaks whenever a glyph is not one past the last:
    // {3:500, 4:600, 7:250} gives [3 [500 600] 7 [250]]. run starts uninitialised, which forces a
    // new run at the first glyph whatever next holds.
    for (const auto& [glyph, width] : widths) {
        if (!run.isInitialized() || glyph != next) {
            if (run.isInitialized()) array.appendItem(run);
            array.appendItem(QPDFObjectHandle::newInteger(glyph));
            run = QPDFObjectHandle::newArray();
        }
        run.appendItem(Number(width));
        next = glyph + 1;
    }
    if (run.isInitialized()) array.appendItem(run);
    return array;
}

}  // namespace

std::string SubsetTag(const std::set<uint32_t>& glyphs, const std::string& postScriptName)
{
    // FNV-1a over the name and the glyph numbers.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    for (unsigned char c : postScriptName) mix(c);
    for (uint32_t glyph : glyphs) mix(glyph);
    // Six letters from the hash's base-26 digits, lowest first, so a hash of 27 would give
    // "BBAAAA". The same name and glyph set always give the same tag.
    std::string tag(6, 'A');
    for (char& c : tag) {
        c = static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

EmbeddedFont::EmbeddedFont(QPDF& pdf, std::unique_ptr<FontFace> face) : m_pdf(pdf), m_face(std::move(face))
{
    const FaceMetrics& m = m_face->Metrics();
    const bool trueType = m_face->HasTrueTypeOutlines();

    QPDFObjectHandle bbox = QPDFObjectHandle::newArray();
    for (double v : m.bbox) bbox.appendItem(Number(std::round(v)));
    int flags = 4;  // symbolic: the glyphs are chosen by number, not by a standard encoding
    // Flag bits as the PDF format numbers them: 1 fixed pitch, 2 serif, 64 italic.
    if (m.fixedPitch) flags |= 1;
    if (m.serif) flags |= 2;
    if (m.italic) flags |= 64;
    QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
    descriptor.replaceKey("/Type", Name("FontDescriptor"));
    descriptor.replaceKey("/FontName", Name(m.postScriptName));
    descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(flags));
    descriptor.replaceKey("/FontBBox", bbox);
    descriptor.replaceKey("/ItalicAngle", Number(m.italicAngle));
    descriptor.replaceKey("/Ascent", Number(std::round(m.ascent)));
    descriptor.replaceKey("/Descent", Number(std::round(m.descent)));
    descriptor.replaceKey("/CapHeight", Number(std::round(m.capHeight)));
    descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
    // Finish later replaces the names set here with the tagged subset name, through these same
    // handles.
    m_descriptor = pdf.makeIndirectObject(descriptor);

    QPDFObjectHandle systemInfo = QPDFObjectHandle::newDictionary();
    systemInfo.replaceKey("/Registry", QPDFObjectHandle::newString("Adobe"));
    systemInfo.replaceKey("/Ordering", QPDFObjectHandle::newString("Identity"));
    systemInfo.replaceKey("/Supplement", QPDFObjectHandle::newInteger(0));

    QPDFObjectHandle descendant = QPDFObjectHandle::newDictionary();
    descendant.replaceKey("/Type", Name("Font"));
    descendant.replaceKey("/Subtype", Name(trueType ? "CIDFontType2" : "CIDFontType0"));
    descendant.replaceKey("/BaseFont", Name(m.postScriptName));
    descendant.replaceKey("/CIDSystemInfo", systemInfo);
    descendant.replaceKey("/FontDescriptor", m_descriptor);
    descendant.replaceKey("/DW", QPDFObjectHandle::newInteger(1000));
    // Identity makes each CID the glyph number, matching the two-byte glyph codes that
    // ShowOperators writes; only the TrueType-outline CIDFontType2 takes this map.
    if (trueType) descendant.replaceKey("/CIDToGIDMap", Name("Identity"));
    m_descendant = pdf.makeIndirectObject(descendant);

    QPDFObjectHandle type0 = QPDFObjectHandle::newDictionary();
    type0.replaceKey("/Type", Name("Font"));
    type0.replaceKey("/Subtype", Name("Type0"));
    type0.replaceKey("/BaseFont", Name(m.postScriptName));
    type0.replaceKey("/Encoding", Name("Identity-H"));
    QPDFObjectHandle descendants = QPDFObjectHandle::newArray();
    descendants.appendItem(m_descendant);
    type0.replaceKey("/DescendantFonts", descendants);
    m_type0 = pdf.makeIndirectObject(type0);
}

std::string EmbeddedFont::ShowOperators(const QString& line, double size)
{
    std::string ops;
    std::string array;
    std::string hex;
    double rise = 0;
    double adjust = 0;
    // hex gathers consecutive glyph codes into one string; array gathers strings and adjustments
    // for one TJ; ops receives each finished TJ and every Ts.
    auto flushHex = [&] {
        if (!hex.empty()) array += "<" + hex + ">";
        hex.clear();
    };
    auto flushArray = [&] {
        flushHex();
        if (!array.empty()) ops += "[" + array + "] TJ\n";
        array.clear();
    };
    // Control characters (a lone line feed, a tab) have no glyph: they show
    // as the space they stand for instead of the font's missing-glyph box.
    QString shown = line;
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    for (const ShapedGlyph& g : m_face->Shape(shown)) {
        // Glyph numbers above 0xFFFF do not fit the two-byte codes Identity-H uses, so such glyphs
        // are left out of the output.
        if (g.glyph > 0xFFFF) continue;
        // try_emplace asks the face for a width only the first time a glyph appears; the keys of
        // m_widths are also the glyphs Finish keeps in the subset.
        const double width = m_widths.try_emplace(g.glyph, m_face->GlyphWidth(g.glyph)).first->second;
        // The missing glyph stands for any character the font lacks: it maps to none.
        if (!g.text.empty() && g.glyph != 0) m_text.try_emplace(g.glyph, g.text);
        // A change of vertical offset ends the current TJ, because Ts holds for the whole
        // operator; a yOffset of 200 at size 12 sets a rise of 2.4.
        if (g.yOffset != rise) {
            flushArray();
            rise = g.yOffset;
            ops += PdfNumber(rise * size / 1000.0) + " Ts\n";
        }
        // A TJ number moves the pen left by that many thousandths.
        adjust -= g.xOffset;
        // adjust is what the previous glyph left owing, minus this glyph's xOffset; values under
        // 0.01 are not written.
        if (std::fabs(adjust) >= 0.01) {
            flushHex();
            array += (array.empty() ? "" : " ") + PdfNumber(adjust, 2) + " ";
        }
        hex += GlyphHex(g.glyph);
        // The PDF moves the pen by the glyph's width and the shaper by its advance, so the
        // difference, with this glyph's xOffset undone, is owed before the next glyph. For
        // example, width 500, advance 480 and xOffset 0 leave 20, written before the next glyph so
        // the pen advances 480.
        adjust = width + g.xOffset - g.advance;
    }
    flushArray();
    // Resets the rise so that text after these operators is not left raised.
    if (rise != 0) ops += "0 Ts\n";
    return ops;
}

void EmbeddedFont::Finish()
{
    std::set<uint32_t> glyphs;
    for (const auto& entry : m_widths) glyphs.insert(entry.first);
    // Glyph 0 is in the set whenever the missing glyph was shown, because m_widths records it too.
    const std::string file = m_face->Subset(glyphs);
    // An empty result from Subset is treated as failure; the three objects then keep their
    // untagged names and get no font file.
    if (file.empty()) throw std::runtime_error("the font subset could not be made");

    const std::string name =
        SubsetTag(glyphs, m_face->Metrics().postScriptName) + "+" + m_face->Metrics().postScriptName;
    m_type0.replaceKey("/BaseFont", Name(name));
    m_descendant.replaceKey("/BaseFont", Name(name));
    m_descriptor.replaceKey("/FontName", Name(name));
    m_descendant.replaceKey("/W", WidthArray(m_widths));

    QPDFObjectHandle fileDict = QPDFObjectHandle::newDictionary();
    if (m_face->HasTrueTypeOutlines()) {
        // /Length1 gives the length of the font file before compression.
        fileDict.replaceKey("/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(file.size())));
        m_descriptor.replaceKey("/FontFile2", NewFlateStream(m_pdf, file, fileDict));
    } else {
        fileDict.replaceKey("/Subtype", Name("OpenType"));
        m_descriptor.replaceKey("/FontFile3", NewFlateStream(m_pdf, file, fileDict));
    }
    // Each glyph code maps to the first text recorded for it; glyph 0 has no entry.
    m_type0.replaceKey("/ToUnicode", NewFlateStream(m_pdf, ToUnicodeCMap(m_text), QPDFObjectHandle::newDictionary()));
}

}  // namespace pdfkit
