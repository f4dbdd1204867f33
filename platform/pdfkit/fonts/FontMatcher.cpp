/*
 * Turns a parsed font request into a fontconfig pattern. It then asks fontconfig for the file and
 * face index to load: either the best match, or the best-ranked face that has a given character.
 * fontconfig is initialised once per process. Patterns and font sets are freed by unique_ptr
 * deleters on every return path.
 */
#include "FontMatcher.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>

namespace pdfkit {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

bool FontconfigReady()
{
    static std::once_flag once;
    static bool ready = false;
    // call_once makes concurrent first callers wait for a single FcInit. If that init fails, it
    // stays failed for the whole process.
    std::call_once(once, [] { ready = FcInit() == FcTrue; });
    return ready;
}

std::string StringOf(FcPattern* pattern, const char* key)
{
    FcChar8* value = nullptr;
    // Only the first value of the key is read, and a missing key gives an empty string.
    if (FcPatternGetString(pattern, key, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

// The request as fontconfig asks it, with the configuration's substitutes applied.
PatternPtr RequestPattern(const FontRequest& request)
{
    if (!FontconfigReady()) return nullptr;
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    if (!request.family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
    // Weight and slant are always set, so a request with no style asks for regular roman instead
    // of leaving those open.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Scalable faces only: a bitmap face cannot be embedded.
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return nullptr;
    // Configuration substitutes are applied before defaults, the order fontconfig expects before a
    // match or sort.
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

std::optional<FaceLocation> LocationOf(FcPattern* match)
{
    FaceLocation face;
    face.file = StringOf(match, FC_FILE);
    if (face.file.empty()) return std::nullopt;
    int index = 0;
    // If no index is given, it stays 0, the first face in the file.
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    face.family = StringOf(match, FC_FAMILY);
    face.style = StringOf(match, FC_STYLE);
    return face;
}

}  // namespace

std::optional<FaceLocation> MatchFace(const FontRequest& request)
{
    PatternPtr pattern = RequestPattern(request);
    if (!pattern) return std::nullopt;
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch) return std::nullopt;
    return LocationOf(match.get());
}

std::optional<FaceLocation> MatchFaceCovering(const FontRequest& request, char32_t c)
{
    PatternPtr pattern = RequestPattern(request);
    if (!pattern) return std::nullopt;
    FcResult result = FcResultNoMatch;
    // FcFalse keeps every font in the sorted list, so each one is checked for c in rank order.
    FontSetPtr sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted) return std::nullopt;
    for (int i = 0; i < sorted->nfont; ++i) {
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch ||
            !FcCharSetHasChar(charset, c))
            continue;
        // The candidate is merged with the request, as FcFontMatch does for its result, before its
        // file and index are read.
        PatternPtr match(FcFontRenderPrepare(nullptr, pattern.get(), sorted->fonts[i]));
        if (match) return LocationOf(match.get());
    }
    return std::nullopt;
}

}  // namespace pdfkit
