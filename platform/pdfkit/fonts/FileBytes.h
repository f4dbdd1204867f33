#pragma once
// Font and picture files are read whole, up to a size that no sound file of
// their kind reaches.
#include <cstdint>
#include <string>

namespace pdfkit {

// false when the file cannot be read, is empty or is larger than maxBytes.
bool ReadFileBytes(const std::string& path, std::int64_t maxBytes, std::string& bytes);

}  // namespace pdfkit
