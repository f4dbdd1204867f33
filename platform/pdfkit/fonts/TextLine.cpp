/*
 * Builds the page content that draws one line of text, possibly in several fonts, and splits a
 * line into runs by which font covers each character. TextLineOperators wraps everything in q/Q
 * and BT/ET, resets the text state, sets the fill colour, and then, for each run, selects its font
 * and appends the show operators that EmbeddedFont produces. SplitByCoverage gives each character
 * font 0 unless the chosen face lacks it, and starts a new run whenever the font changes.
 */
#include "TextLine.h"

#include "EmbeddedFont.h"
#include "PdfNumber.h"

namespace pdfkit {

std::string TextLineOperators(const std::vector<TextRun>& runs, double size, RgbColor color, double x, double y)
{
    std::string ops = "q\nBT\n";
    // Whatever the page left in the text state must not stretch or hide our text.
    ops += "0 Tc 0 Tw 100 Tz 0 Ts 0 Tr\n";
    ops += PdfNumber(color.r) + " " + PdfNumber(color.g) + " " + PdfNumber(color.b) + " rg\n";
    bool placed = false;
    for (const TextRun& run : runs) {
        // Tf is written for every run, even when two runs share a font, and every run uses the
        // same size.
        ops += "/" + run.fontResource + " " + PdfNumber(size) + " Tf\n";
        // Later runs go on where the glyphs of the one before left the pen.
        if (!placed) ops += "1 0 0 1 " + PdfNumber(x) + " " + PdfNumber(y) + " Tm\n";
        placed = true;
        ops += run.font->ShowOperators(run.text, size);
    }
    ops += "ET\nQ\n";
    return ops;
}

std::string TextLineOperators(EmbeddedFont& font, const std::string& fontResource, double size, RgbColor color,
                              double x, double y, const QString& line)
{
    return TextLineOperators({TextRun{&font, fontResource, line}}, size, color, x, y);
}

std::vector<CoverageRun> SplitByCoverage(const QString& line, const std::function<bool(char32_t)>& chosenHas,
                                         const std::function<int(char32_t)>& fallbackFor)
{
    std::vector<CoverageRun> runs;
    const std::u32string characters = line.toStdU32String();
    for (char32_t c : characters) {
        const QChar::Category category = QChar::category(c);
        // Such characters join the previous run, so a combining mark stays with its base
        // character. At the start of a line they fall back to font 0.
        const bool follows = c < 0x20 || c == 0x7F || QChar::isSpace(c) || category == QChar::Mark_NonSpacing ||
                             category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing;
        int font = 0;
        if (follows && !runs.empty()) {
            font = runs.back().font;
        } else if (!follows && !chosenHas(c)) {
            font = fallbackFor(c);
            // A negative fallback means no font covers the character, so it stays with the chosen
            // face.
            if (font < 0) font = 0;
        }
        // Example: if the chosen face has "A" but lacks "Ж", and the fallback gives 2, then "A Ж"
        // yields {0,"A "} and {2,"Ж"}.
        if (runs.empty() || runs.back().font != font) runs.push_back({font, {}});
        // Each code point is converted on its own, so a character outside the BMP becomes a
        // surrogate pair.
        const char32_t one[] = {c};
        runs.back().text += QString::fromUcs4(one, 1);
    }
    return runs;
}

}  // namespace pdfkit
