#pragma once
// Base64 with the standard alphabet and '=' padding, broken into lines of 76
// characters by CR LF, as record texts and private key files use it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnodoc {

class CBase64 {
public:
    // 4 * ceil(n / 3), plus 2 for every full 76 characters, plus 1 for a terminating zero.
    static std::size_t GetEncodedLength(std::size_t n);
    // (length / 4) * 3 less the padding: an upper bound only for text written by Encode.
    static std::size_t GetDecodedLength(std::string_view text);

    // CR LF after every 19th full group, also after the last; none after a partial group.
    static std::string Encode(const uint8_t* data, std::size_t n);
    static std::string Encode(std::string_view data)
    {
        return Encode(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    }

    // Skips every character outside the alphabet and '=', and stops at a zero
    // byte. A last group of 2 or 3 kept characters gives 1 or 2 bytes; a lone
    // last character is ignored. The output grows with what is decoded, so no
    // text, however crafted, can write past it.
    static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace varnodoc
