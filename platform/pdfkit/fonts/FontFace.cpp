/*
 * Loads one font file into memory and opens it with both FreeType and HarfBuzz over the same
 * bytes. It reads the metrics a PDF font descriptor needs, scaled to thousandths of an em. The
 * owned bytes must outlive both libraries' handles, and the Handles destructor releases those
 * handles. Shape turns text into glyphs, each carrying its cluster's characters for a ToUnicode
 * map. GlyphWidth gives advance widths, and Subset cuts a smaller font file that keeps the glyph
 * numbers.
 */
#include "FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include <hb-subset.h>
#include <hb.h>

#include "FileBytes.h"

#include <iterator>

namespace pdfkit {

namespace {

// Larger files are no font a document should carry.
constexpr std::int64_t kMaxFontBytes = 64 * 1024 * 1024;

}  // namespace

struct FontFace::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;

    // Handles are released in the reverse order of creation: the HarfBuzz font before its face and
    // blob, and the FreeType face before its library.
    ~Handles()
    {
        if (hbFont) hb_font_destroy(hbFont);
        if (hbFace) hb_face_destroy(hbFace);
        if (blob) hb_blob_destroy(blob);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontFace::FontFace() : m_handles(std::make_unique<Handles>()) {}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const FaceLocation& location)
{
    std::unique_ptr<FontFace> font(new FontFace());
    // Both FT_New_Memory_Face and the read-only HarfBuzz blob point into this buffer, so it must
    // live as long as the FontFace. Any early return destroys the FontFace, and the Handles
    // destructor frees whatever was already created.
    if (!quorvix::ReadFileBytes(location.file, kMaxFontBytes, font->m_bytes)) return nullptr;
    Handles& h = *font->m_handles;
    if (FT_Init_FreeType(&h.library) != 0) return nullptr;
    if (FT_New_Memory_Face(h.library, reinterpret_cast<const FT_Byte*>(font->m_bytes.data()),
                           static_cast<FT_Long>(font->m_bytes.size()), location.index, &h.face) != 0)
        return nullptr;
    // Widths and metrics are divided by units_per_EM, so a zero value is refused here.
    if (!FT_IS_SCALABLE(h.face) || h.face->units_per_EM == 0) return nullptr;

    h.blob = hb_blob_create(font->m_bytes.data(), static_cast<unsigned>(font->m_bytes.size()), HB_MEMORY_MODE_READONLY,
                            nullptr, nullptr);
    h.hbFace = hb_face_create(h.blob, static_cast<unsigned>(location.index));
    // A face that shows no glyphs is refused, because there would be nothing to shape or subset.
    if (hb_face_get_glyph_count(h.hbFace) == 0) return nullptr;
    h.hbFont = hb_font_create(h.hbFace);
    font->m_unitsPerEm = h.face->units_per_EM;
    // Setting the scale equal to units per em makes the shaping positions come out in font units,
    // which Shape then multiplies by 1000/unitsPerEm.
    hb_font_set_scale(h.hbFont, static_cast<int>(font->m_unitsPerEm), static_cast<int>(font->m_unitsPerEm));

    FT_ULong length = 0;
    // A null buffer only asks for the table's length. A glyf table being present marks TrueType
    // outlines.
    font->m_trueType = FT_Load_Sfnt_Table(h.face, FT_MAKE_TAG('g', 'l', 'y', 'f'), 0, nullptr, &length) == 0;

    // For example, with 2048 units per em, an ascender of 1854 becomes about 905.3.
    const double scale = 1000.0 / font->m_unitsPerEm;
    FaceMetrics& m = font->m_metrics;
    const char* psName = FT_Get_Postscript_Name(h.face);
    m.postScriptName = psName ? psName : "Font";
    // Characters outside printable ASCII, and the PDF delimiters, become '-', so the name can be
    // written as a PDF name without escaping.
    for (char& c : m.postScriptName)
        if (c <= ' ' || c > '~' || c == '/' || c == '(' || c == ')' || c == '[' || c == ']' || c == '<' || c == '>' ||
            c == '{' || c == '}' || c == '%' || c == '#')
            c = '-';
    m.bbox[0] = h.face->bbox.xMin * scale;
    m.bbox[1] = h.face->bbox.yMin * scale;
    m.bbox[2] = h.face->bbox.xMax * scale;
    m.bbox[3] = h.face->bbox.yMax * scale;
    m.ascent = h.face->ascender * scale;
    m.descent = h.face->descender * scale;
    // The cap height falls back to the ascent unless an OS/2 table of version 2 or later gives a
    // positive value.
    m.capHeight = m.ascent;
    m.fixedPitch = FT_IS_FIXED_WIDTH(h.face);
    m.italic = (h.face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(h.face, FT_SFNT_OS2))) {
        if (os2->version >= 2 && os2->sCapHeight > 0) m.capHeight = os2->sCapHeight * scale;
        // Restricted licence embedding: the font may not leave the system.
        font->m_embeddable = (os2->fsType & 0x000F) != 0x0002;
        // IBM font class 1 to 7 are the serif classes.
        const int fontClass = os2->sFamilyClass >> 8;
        m.serif = fontClass >= 1 && fontClass <= 7;
    }
    if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(h.face, FT_SFNT_POST)))
        m.italicAngle = post->italicAngle / 65536.0;
    return font;
}

bool FontFace::HasCharacter(char32_t c) const
{
    // Glyph 0 is .notdef, so a nonzero index means the character map covers c.
    return FT_Get_Char_Index(m_handles->face, c) != 0;
}

double FontFace::GlyphWidth(uint32_t glyph) const
{
    FT_Fixed advance = 0;
    // FT_LOAD_NO_SCALE gives the advance in font units. A failed lookup counts as width 0.
    if (FT_Get_Advance(m_handles->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return advance * 1000.0 / m_unitsPerEm;
}

std::vector<ShapedGlyph> FontFace::Shape(const QString& text) const
{
    std::vector<ShapedGlyph> glyphs;
    if (text.isEmpty()) return glyphs;
    hb_buffer_t* buffer = hb_buffer_create();
    const auto* units = reinterpret_cast<const uint16_t*>(text.utf16());
    const int length = static_cast<int>(text.size());
    // The whole string is both the item and its context, so cluster values are UTF-16 offsets into
    // text.
    hb_buffer_add_utf16(buffer, units, length, 0, length);
    // Direction, script and language are guessed from the content itself.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(m_handles->hbFont, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);

    // A cluster covers the characters from its value up to the next larger
    // cluster value; the glyphs come in visual order, so collect them first.
    std::set<unsigned> starts;
    for (unsigned i = 0; i < count; ++i) starts.insert(info[i].cluster);
    std::set<unsigned> named;
    const double scale = 1000.0 / m_unitsPerEm;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph g;
        g.glyph = info[i].codepoint;
        g.advance = pos[i].x_advance * scale;
        g.xOffset = pos[i].x_offset * scale;
        g.yOffset = pos[i].y_offset * scale;
        const unsigned start = info[i].cluster;
        // Only the first glyph met for a cluster takes its characters. With clusters 0, 2 and 5 in
        // a string of length 7, cluster 2 gets units 2 to 4 and cluster 5 gets units 5 and 6.
        if (named.insert(start).second) {
            auto next = starts.upper_bound(start);
            const unsigned end = next == starts.end() ? static_cast<unsigned>(length) : *next;
            g.text.assign(reinterpret_cast<const char16_t*>(units) + start, end - start);
        }
        glyphs.push_back(std::move(g));
    }
    hb_buffer_destroy(buffer);
    return glyphs;
}

std::string FontFace::Subset(const std::set<uint32_t>& glyphs) const
{
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return {};
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    // Glyph 0 is added to every subset, whatever the caller asks for.
    hb_set_add(glyphSet, 0);
    for (uint32_t glyph : glyphs) hb_set_add(glyphSet, glyph);
    // RETAIN_GIDS keeps each glyph at its old number, so glyph numbers already written into
    // content streams still match the subset.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    // A PDF viewer draws glyphs by number: shaping tables would only add weight.
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "morx", "mort", "kerx", "BASE", "JSTF", "MATH", "DSIG",
                            "hdmx", "VDMX", "LTSH", "gasp", "prep", "fpgm", "cvt "})
        hb_set_add(drop, hb_tag_from_string(tag, 4));

    std::string result;
    // If subsetting fails, the result stays empty, which the caller takes as failure.
    if (hb_face_t* subset = hb_subset_or_fail(m_handles->hbFace, input)) {
        hb_blob_t* blob = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        if (data && length > 0) result.assign(data, length);
        hb_blob_destroy(blob);
        hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
    return result;
}

}  // namespace pdfkit
