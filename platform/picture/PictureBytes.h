#pragma once
// Numbers read from a picture file's header, at offsets the caller has
// checked lie within the bytes: for the picture readers here and the PDF
// kit's reading of picture headers.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvix::picture_bytes {

inline std::uint32_t Byte(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

inline std::uint32_t Big16(std::string_view bytes, std::size_t at)
{
    return Byte(bytes, at) << 8 | Byte(bytes, at + 1);
}

inline std::uint32_t Big32(std::string_view bytes, std::size_t at)
{
    return Big16(bytes, at) << 16 | Big16(bytes, at + 2);
}

inline std::uint32_t Little16(std::string_view bytes, std::size_t at)
{
    return Byte(bytes, at) | Byte(bytes, at + 1) << 8;
}

inline std::uint32_t Little32(std::string_view bytes, std::size_t at)
{
    return Little16(bytes, at) | Little16(bytes, at + 2) << 16;
}

// a / b, rounded up.
inline std::uint64_t Ceil(std::uint64_t a, std::uint64_t b)
{
    return (a + b - 1) / b;
}

}  // namespace quorvix::picture_bytes
