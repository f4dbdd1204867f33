#pragma once
// Makes key files in both forms. A private file is key material with the
// SHA-384 of its base64 text; a public file carries the same key coded through
// the substitution table, with the SHA-384 of its first 2000 bytes.
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keygen {

using KeyFile = std::vector<uint8_t>;

// 1952 bytes of material whose base64 text yields a full 36-character key.
std::vector<uint8_t> RandomMaterial(std::mt19937_64& random);

KeyFile MakePrivateKeyFile(std::span<const uint8_t> material);
std::string KeyOfPrivateMaterial(std::span<const uint8_t> material);

// Codes key (at most 36 characters, each a digit or capital letter) at offset
// 11; a shorter key is ended by a zero byte. Free bytes come from random.
KeyFile MakePublicKeyFile(std::string_view key, std::mt19937_64& random);
// Recomputes the check value of the public form after bytes were changed.
void SealPublicCheckValue(KeyFile& file);

bool WriteKeyFile(const std::string& path, const KeyFile& file);

}  // namespace keygen
