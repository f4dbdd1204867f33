/*
 * Splits a font name at commas into a family and style flags, trimming spaces and tabs from each
 * part.
 */
#include "FontName.h"

namespace pdfkit {

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

FontRequest ParseFontName(std::string_view name)
{
    FontRequest request;
    size_t comma = name.find(',');
    // Without a comma, substr(0, npos) takes the whole name as the family. "Arial, Bold" gives the
    // family Arial with bold set.
    request.family = std::string(Trimmed(name.substr(0, comma)));
    while (comma != std::string_view::npos) {
        name.remove_prefix(comma + 1);
        comma = name.find(',');
        std::string_view style = Trimmed(name.substr(0, comma));
        // Matching is exact and case-sensitive, so "bold" leaves the request regular.
        if (style == "Bold")
            request.bold = true;
        else if (style == "Italic")
            request.italic = true;
        // "Normal" and anything unknown leave the style as it is.
    }
    return request;
}

}  // namespace pdfkit
