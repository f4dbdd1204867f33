#pragma once
// The texts the exports give in place of their result when a record does not
// open. They are part of the interface: a host tells one outcome from another
// by comparing the whole text with these.
#include <string_view>

namespace varnodoc {

// Opening a record, by any export that reads one.
inline constexpr std::string_view kCannotLoadKeyText = "Cannot load the key.";
inline constexpr std::string_view kKeyNotPrivateText = "The key is not private. Cannot extract the data.";
inline constexpr std::string_view kKeyNotValidText = "BlowFish Key is not valid.";

// Opening a signature file (DecryptSignatureFile), besides the three above.
inline constexpr std::string_view kCannotDecryptText =
    "Signature hash cannot be decrypted. Probably, the Private key is not valid.";
inline constexpr std::string_view kChecksumNotValidText = "Signature checksum is not valid.";

}  // namespace varnodoc
