#pragma once
// A composite font (Type0, Identity-H) in an output document. The objects
// exist from the start so pages can name the font; the subset, the widths and
// the ToUnicode map are written by Finish, once every line is known.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "FontFace.h"

namespace pdfkit {

class EmbeddedFont {
public:
    EmbeddedFont(QPDF& pdf, std::unique_ptr<FontFace> face);

    // The Type0 font dictionary (indirect), for a page's /Font resources.
    QPDFObjectHandle FontObject() const { return m_type0; }
    const FontFace& Face() const { return *m_face; }

    // Shapes `line` and returns the operators that show it at `size`
    // (inside BT/ET, after Tf); its glyphs go into the subset.
    std::string ShowOperators(const QString& line, double size);

    // Writes the subset font file, the widths and the ToUnicode map.
    // Throws std::runtime_error when the subset cannot be made.
    void Finish();

private:
    QPDF& m_pdf;
    std::unique_ptr<FontFace> m_face;
    QPDFObjectHandle m_type0;
    QPDFObjectHandle m_descendant;
    QPDFObjectHandle m_descriptor;
    std::map<uint32_t, double> m_widths;
    std::map<uint32_t, std::u16string> m_text;
};

// Six capital letters naming a subset, the same for the same glyphs.
std::string SubsetTag(const std::set<uint32_t>& glyphs, const std::string& postScriptName);

}  // namespace pdfkit
