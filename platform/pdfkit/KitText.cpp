// Fonts and text lines of the kit: faces matched by fontconfig, embedded as
// subsets in composite fonts that live in the resource store until the
// output is assembled.
#include "pdfkit/Kit.h"

#include "EmbeddedFont.h"
#include "FontMatcher.h"
#include "KitState.h"
#include "TextLine.h"

#include <charconv>
#include <cmath>

namespace pdfkit {

QPDF& ResourceStore(KitState& s)
{
    if (!s.resourceStore) {
        s.resourceStore = std::make_shared<QPDF>();
        s.resourceStore->emptyPDF();
    }
    return *s.resourceStore;
}

double OptionNumber(KitState& s, const std::string& word, const char* apiName)
{
    double value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (word.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        s.Throw(kErrOptionValue, apiName, "'" + word + "' is no number");
    return value;
}

void FinishFonts(KitState& s)
{
    for (LoadedFont& loaded : s.fonts)
        if (loaded.font) loaded.font->Finish();
}

int Kit::LoadFont(const std::string& fontName, std::string_view encoding, std::string_view options)
{
    static constexpr const char* api = "load_font";
    KitState& s = *m_state;
    s.RequireScope({Scope::Document, Scope::Page}, api);
    OptionList::Parse(options, api).AllowOnly({});
    if (encoding != "auto" && encoding != "unicode")
        s.Throw(kErrOptionValue, api, "encoding '" + std::string(encoding) + "' is not offered");
    for (std::size_t i = 0; i < s.fonts.size(); ++i)
        if (s.fonts[i].name == fontName)
            return s.fonts[i].font ? static_cast<int>(i)
                                   : s.Fail(true, kErrFontNotFound, api, "font '" + fontName + "' may not be embedded");

    const auto location = MatchFace(ParseFontName(fontName));
    if (!location) s.Throw(kErrFontNotFound, api, "no font matches '" + fontName + "'");
    std::unique_ptr<FontFace> face = FontFace::Load(*location);
    if (!face)
        s.Throw(kErrFontNotFound, api, "font file '" + location->file + "' for '" + fontName + "' cannot be read");

    LoadedFont loaded;
    loaded.name = fontName;
    if (!face->EmbeddingAllowed()) {
        s.fonts.push_back(std::move(loaded));
        return s.Fail(true, kErrFontNotFound, api, "font '" + location->file + "' may not be embedded");
    }
    loaded.font = std::make_shared<EmbeddedFont>(ResourceStore(s), std::move(face));
    loaded.resource = static_cast<int>(s.resources.size());
    s.resources.push_back(loaded.font->FontObject());
    s.fonts.push_back(std::move(loaded));
    return static_cast<int>(s.fonts.size() - 1);
}

void Kit::SetFont(int font, double size)
{
    static constexpr const char* api = "setfont";
    KitState& s = *m_state;
    s.RequireScope({Scope::Page}, api);
    if (font < 0 || static_cast<std::size_t>(font) >= s.fonts.size() || !s.fonts[font].font)
        s.Throw(kErrBadHandle, api, "no font with handle " + std::to_string(font));
    if (!std::isfinite(size) || size <= 0) s.Throw(kErrBadValue, api, "font size must be above 0");
    s.currentFont = font;
    s.currentFontSize = size;
}

void Kit::FitTextLine(const std::string& utf8Text, double x, double y, std::string_view options)
{
    static constexpr const char* api = "fit_textline";
    KitState& s = *m_state;
    s.RequireScope({Scope::Page}, api);
    OptionList list = OptionList::Parse(options, api);
    list.AllowOnly({"position", "fillcolor"});
    if (list.Has("position") && list.Text("position") != "left")
        s.Throw(kErrOptionValue, api, "position '" + list.Text("position") + "' is not offered");
    RgbColor color;
    if (list.Has("fillcolor")) {
        std::vector<std::string> words = list.List("fillcolor");
        if (words.size() != 4 || words[0] != "rgb") s.Throw(kErrOptionValue, api, "fillcolor must be {rgb r g b}");
        color = {OptionNumber(s, words[1], api), OptionNumber(s, words[2], api), OptionNumber(s, words[3], api)};
    }
    if (s.currentFont < 0 || !s.current) s.Throw(kErrScope, api, "no font set");

    LoadedFont& loaded = s.fonts[s.currentFont];
    ContentBuilder& page = s.current->content;
    // UseResource names it with its slash; the operators add their own.
    const std::string name = page.UseResource("/Font", loaded.resource).substr(1);
    page.AppendOperators(
        TextLineOperators(*loaded.font, name, s.currentFontSize, color, x, y,
                          QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()))));
}

}  // namespace pdfkit
