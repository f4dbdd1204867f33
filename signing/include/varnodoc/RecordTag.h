#pragma once
// The security tag of a signature record, as GetSignatureChecksum reads it
// from a record that opened with its key: a fixed number of characters, each
// a digit or a capital letter (the characters every key is spelled with). A
// host tells a record that opened from one that did not by this shape.
#include <cstddef>

namespace varnodoc {

inline constexpr std::size_t kRecordTagLength = 25;

constexpr bool IsRecordTagCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

}  // namespace varnodoc
