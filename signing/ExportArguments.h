#pragma once
// Text arguments at the C interface: UTF-8, zero-terminated. Paths and authors
// have the limits the library has always had; an argument beyond them, or a
// missing one, gives the export's failure result.
#include <optional>
#include <string>

namespace varnodoc {

inline constexpr std::size_t kMaxPathBytes = 255;
inline constexpr std::size_t kMaxAuthorBytes = 2047;

std::optional<std::string> PathArgument(const char* text);
std::optional<std::string> AuthorArgument(const char* text);
// Ink text beyond the readers' bound is refused before anything is read,
// sealed or opened: no signature comes near it.
std::optional<std::string> InkTextArgument(const char* text);
// Any other text: only a null pointer is refused.
std::optional<std::string> TextArgument(const char* text);

}  // namespace varnodoc
