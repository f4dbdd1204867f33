#pragma once
// Format constants of signature records and key files. Every writer and reader
// of records uses these same tables: changing any entry makes every record and
// public key file written before unreadable. A golden test freezes them.
#include "varnodoc/KeyFile.h"
#include "varnodoc/RecordTag.h"

#include <cstdint>
#include <string_view>

namespace varnodoc {

// Positions in the 64-byte SHA-512 digest that give the 25 tag characters.
inline constexpr uint32_t kTagIndexTable[kRecordTagLength] = {11, 19, 21, 4, 56, 2,  15, 10, 43, 5,  62, 52, 35,
                                                              3,  41, 51, 1, 7,  46, 39, 44, 36, 58, 33, 26};

// Tag characters when no usable 36-character key is at hand.
inline constexpr std::string_view kBuiltInTagAlphabet = "V8297OHFJRCUYQD5MEX3INTW1KSGPL0Z6A4B";

// Entry i decodes the coded key byte i + 21 of a public key file.
inline constexpr std::string_view kKeySubstitutionTable = "3FCZELQOIW4PDX80T2U5AHMS6R1KVJBN9GY7";
inline constexpr uint8_t kKeyCodeBase = 21;

inline constexpr std::size_t kKeyLength = 36;

// Key file layout (its size: varnodoc/KeyFile.h).
inline constexpr std::size_t kPublicKeyOffset = 11;
inline constexpr std::size_t kCheckValueOffset = 2000;
inline constexpr std::size_t kCheckValueLength = 48;  // SHA-384
inline constexpr std::size_t kPrivateMaterialLength = 1952;

// Record texts.
inline constexpr std::string_view kFieldSeparator = "::";
inline constexpr std::size_t kNoRecordMaxLength = 5;  // this long or shorter: no record
inline constexpr std::string_view kKindPrivate = "Private Key";
inline constexpr std::string_view kKindPublic = "Public Key";
inline constexpr std::string_view kKindDemo = "Demo Key";

}  // namespace varnodoc
