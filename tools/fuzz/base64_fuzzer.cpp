// Fuzz target for the base64 decoder: any text decodes without touching memory
// outside its output, and any bytes survive encoding and decoding.
#include "Base64.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<uint8_t> decoded = varnodoc::CBase64::Decode(text);
    if (decoded.size() > size) std::abort();
    const std::vector<uint8_t> bytes(data, data + size);
    if (varnodoc::CBase64::Decode(varnodoc::CBase64::Encode(data, size)) != bytes) std::abort();
    return 0;
}
