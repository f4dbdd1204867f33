// Fonts and text lines of the kit: faces matched by fontconfig, embedded as
// subsets in composite fonts that live in the resource store until the
// output is assembled.
#include "pdfkit/Kit.h"

#include "EmbeddedFont.h"
#include "FontMatcher.h"
#include "KitState.h"
#include "TextLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace pdfkit {

double OptionNumber(KitState& s, const std::string& word, const char* apiName)
{
    double value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (word.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        s.Throw(kErrOptionValue, apiName, "'" + word + "' is no number");
    return value;
}

std::string FinishFonts(KitState& s)
{
    std::string version;
    std::set<EmbeddedFont*> finished;  // a face shared by several names is written once
    for (LoadedFont& loaded : s.fonts)
        if (loaded.font && finished.insert(loaded.font.get()).second) {
            loaded.font->Finish();
            if (!loaded.font->Face().HasTrueTypeOutlines()) version = "1.6";
        }
    return version;
}

namespace {

std::string FaceKey(const FaceLocation& location)
{
    return location.file + "#" + std::to_string(location.index);
}

// The handle of an embedded font for the face at location, shared by every
// name that leads to the same face; -1 when the face may not be embedded.
// Throws "load_font" when the face cannot be read.
int EmbedFace(KitState& s, const std::string& name, const FaceLocation& location)
{
    const std::string key = FaceKey(location);
    LoadedFont loaded;
    loaded.name = name;
    loaded.faceKey = key;
    for (std::size_t i = 0; i < s.fonts.size(); ++i) {
        const LoadedFont& other = s.fonts[i];
        if (other.faceKey != key) continue;
        if (name.empty()) return other.font ? static_cast<int>(i) : -1;
        loaded.font = other.font;
        loaded.resource = other.resource;
        s.fonts.push_back(std::move(loaded));
        return s.fonts.back().font ? static_cast<int>(s.fonts.size() - 1) : -1;
    }
    std::unique_ptr<FontFace> face = FontFace::Load(location);
    if (!face)
        s.Throw(kErrFontNotFound, "load_font", "font file '" + location.file + "' for '" + name + "' cannot be read");
    if (face->EmbeddingAllowed()) {
        loaded.font = std::make_shared<EmbeddedFont>(s.ResourceStore(), std::move(face));
        loaded.resource = s.AddResource(loaded.font->FontObject());
    }
    s.fonts.push_back(std::move(loaded));
    return s.fonts.back().font ? static_cast<int>(s.fonts.size() - 1) : -1;
}

// The font that draws c where the chosen font lacks it: the face closest to
// the chosen one that has it. -1 for none.
int FallbackFont(KitState& s, int chosen, char32_t c)
{
    const auto known = s.fallbacks.find({chosen, c});
    if (known != s.fallbacks.end()) return known->second;
    int font = -1;
    const auto location = MatchFaceCovering(ParseFontName(s.fonts[chosen].name), c);
    if (location && FaceKey(*location) != s.fonts[chosen].faceKey) {
        try {
            font = EmbedFace(s, "", *location);
        } catch (const KitError&) {
            font = -1;  // a fallback that cannot be read leaves the missing glyph
        }
    }
    s.fallbacks[{chosen, c}] = font;
    return font;
}

}  // namespace

int Kit::LoadFont(const std::string& fontName, std::string_view encoding, std::string_view options)
{
    static constexpr const char* api = "load_font";
    KitState& s = *m_state;
    s.RequireScope({Scope::Document, Scope::Page}, api);
    OptionList::Parse(options, api).AllowOnly({});
    if (encoding != "auto" && encoding != "unicode")
        s.Throw(kErrOptionValue, api, "encoding '" + std::string(encoding) + "' is not offered");
    int font = -1;
    const auto same = std::find_if(s.fonts.begin(), s.fonts.end(),
                                   [&](const LoadedFont& f) { return !f.name.empty() && f.name == fontName; });
    if (same != s.fonts.end()) {
        font = same->font ? static_cast<int>(same - s.fonts.begin()) : -1;
    } else {
        const auto location = MatchFace(ParseFontName(fontName));
        if (!location) s.Throw(kErrFontNotFound, api, "no font matches '" + fontName + "'");
        font = EmbedFace(s, fontName, *location);
    }
    if (font == -1) return s.Fail(true, kErrFontNotFound, api, "font for '" + fontName + "' may not be embedded");
    return font;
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

    const int chosen = s.currentFont;
    const QString line = QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()));
    const FontFace& face = s.fonts[chosen].font->Face();
    ContentBuilder& page = s.current->content;
    std::vector<TextRun> runs;
    for (CoverageRun& part : SplitByCoverage(
             line, [&](char32_t c) { return face.HasCharacter(c); },
             [&](char32_t c) {
                 // Run 0 is the chosen font, so fallback handles count from 1.
                 const int fallback = FallbackFont(s, chosen, c);
                 return fallback < 0 ? -1 : fallback + 1;
             })) {
        const LoadedFont& loaded = s.fonts[part.font == 0 ? chosen : part.font - 1];
        // UseResource names it with its slash; the operators add their own.
        runs.push_back({loaded.font.get(), page.UseResource("/Font", loaded.resource).substr(1), std::move(part.text)});
    }
    page.AppendOperators(TextLineOperators(runs, s.currentFontSize, color, x, y));
}

}  // namespace pdfkit
