#include "TextLine.h"

#include "EmbeddedFont.h"
#include "PdfNumber.h"

namespace pdfkit {

std::string TextLineOperators(EmbeddedFont& font, const std::string& fontResource, double size, RgbColor color,
                              double x, double y, const QString& line)
{
    std::string ops = "q\nBT\n";
    // Whatever the page left in the text state must not stretch or hide our text.
    ops += "0 Tc 0 Tw 100 Tz 0 Ts 0 Tr\n";
    ops += PdfNumber(color.r) + " " + PdfNumber(color.g) + " " + PdfNumber(color.b) + " rg\n";
    ops += "/" + fontResource + " " + PdfNumber(size) + " Tf\n";
    ops += "1 0 0 1 " + PdfNumber(x) + " " + PdfNumber(y) + " Tm\n";
    ops += font.ShowOperators(line, size);
    ops += "ET\nQ\n";
    return ops;
}

}  // namespace pdfkit
