#pragma once
// Finds the font file for a face name and style through fontconfig. The
// system's usual substitutes count as a match: "Arial" gives its metric twin.
#include <optional>
#include <string>

#include "FontName.h"

namespace pdfkit {

struct FaceLocation {
    std::string file;
    int index = 0;  // face within a collection
    std::string family;
    std::string style;
};

std::optional<FaceLocation> MatchFace(const FontRequest& request);
// The face closest to the request that has a glyph for c, for characters the
// requested face lacks.
std::optional<FaceLocation> MatchFaceCovering(const FontRequest& request, char32_t c);

}  // namespace pdfkit
