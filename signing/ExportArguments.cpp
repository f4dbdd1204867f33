/*
 * Turns C strings into optional std::string values: a null pointer gives none, and the bounded
 * kinds also give none when the text is longer than their byte limit.
 */
#include "ExportArguments.h"

#include "InkText.h"

#include <cstring>

namespace varnodoc {
namespace {

std::optional<std::string> Bounded(const char* text, std::size_t maxBytes)
{
    if (!text) return std::nullopt;
    // Read no further than one byte past the limit.
    std::size_t length = ::strnlen(text, maxBytes + 1);
    // A 255-byte path is kept; at 256 bytes strnlen returns 256 and the path is refused.
    if (length > maxBytes) return std::nullopt;
    return std::string(text, length);
}

}  // namespace

std::optional<std::string> PathArgument(const char* text)
{
    return Bounded(text, kMaxPathBytes);
}

std::optional<std::string> AuthorArgument(const char* text)
{
    return Bounded(text, kMaxAuthorBytes);
}

std::optional<std::string> InkTextArgument(const char* text)
{
    return Bounded(text, quorvix::kInkTextMaxBytes);
}

std::optional<std::string> TextArgument(const char* text)
{
    if (!text) return std::nullopt;
    return std::string(text);
}

}  // namespace varnodoc
