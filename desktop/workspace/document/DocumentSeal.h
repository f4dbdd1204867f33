#pragma once
// The document seal: 24 characters that the desktop program writes into the
// "DocumentHash" entry of a document it has just protected. The signing
// library leaves the entry as a placeholder of 30 'X'; the seal replaces the
// first 24 of them, so the file keeps its length and every offset in it.
// Characters 1-12 are a code of everything before the seal, characters
// 13-24 of everything from the 26th placeholder byte to the end.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quorvix {

inline constexpr char kSealKey[] = "/DocumentHash";
// The seal's bytes start this far after the key and run for kSealLength.
inline constexpr std::size_t kSealOffset = 15;
inline constexpr std::size_t kSealLength = 24;

// The 12-character code of a byte range: the first 12 characters picked
// from its SHA-384 digest through the seal tables.
QString HashText(const uint8_t* data, std::size_t length);

// Where the seal goes in a file of these bytes: the position of its first
// byte, after the first "/DocumentHash" found before the last 20 bytes.
// None when there is no such key, fewer than 41 bytes run from it to the end,
// or the 24 bytes are not all 'X' (a key standing there for another reason,
// or a document sealed already), so nothing foreign is ever overwritten.
std::optional<std::size_t> FindSealPlace(const char* data, std::size_t length);

// The 24 seal characters for the bytes, whose seal place is at.
QByteArray MakeSeal(const char* data, std::size_t length, std::size_t at);

// Writes the seal into the file in place: only its 24 bytes are written.
// A file that cannot be opened, or has no place for a seal, stays byte for
// byte as it was; false then.
bool SealDocumentHash(const QString& path);

}  // namespace quorvix
