// Fuzz target for the check that tells a picture cut short from its bytes:
// the first byte picks the kind, the rest are the file. Any bytes give an
// answer without reading past them, and a picture told whole stays whole
// when bytes are added after it.
#include "CutPicture.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    static constexpr std::string_view kFormats[] = {"bmp", "gif", "jpeg", "tga"};
    const std::string_view format = kFormats[data[0] % 4];
    // Copied, so that a read past the end is one the sanitizer sees.
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool cut = quorvix::IsCutShort(format, bytes);
    // A Targa picture's footer lies at the file's end, so only the other
    // kinds are measured from their start alone.
    if (!cut && format != "tga" && bytes.size() <= 64 * 1024) {
        std::string longer = bytes;
        longer.append(512, '\0');
        if (quorvix::IsCutShort(format, longer)) std::abort();
    }
    return 0;
}
