#pragma once
// Font names as the kit takes them: the face name, then ",Normal", ",Bold",
// ",Italic" or ",Bold,Italic" ("Arial,Bold,Italic").
#include <string>
#include <string_view>

namespace pdfkit {

struct FontRequest {
    std::string family;
    bool bold = false;
    bool italic = false;
};

FontRequest ParseFontName(std::string_view name);

}  // namespace pdfkit
