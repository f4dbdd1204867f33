#pragma once
// Files from outside (pictures, fonts, key files) are read whole, and only
// when they are plain files no larger than their kind ever is. A FIFO, a
// device or a folder under such a name reads as a missing file: opening one
// must never wait for a writer that does not come.
#include <cstdint>
#include <string>

namespace pdfkit {

// false when the file cannot be read, is no regular file, is empty or is
// larger than maxBytes.
bool ReadFileBytes(const std::string& path, std::int64_t maxBytes, std::string& bytes);

}  // namespace pdfkit
