#include "FileBytes.h"

#include <fstream>

namespace pdfkit {

bool ReadFileBytes(const std::string& path, std::int64_t maxBytes, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > maxBytes) return false;
    in.seekg(0);
    bytes.resize(static_cast<size_t>(size));
    return static_cast<bool>(in.read(bytes.data(), size));
}

}  // namespace pdfkit
