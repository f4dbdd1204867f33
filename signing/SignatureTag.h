#pragma once
// The integrity tag of a signature record: 25 characters picked from the
// SHA-512 digest of the tagged text, spelled with the key's own characters or,
// without a usable key, with the built-in tag alphabet.
#include <string>
#include <string_view>

namespace varnodoc {

class CSignatureKey;

// "<kind>::<tag>,<key>": callers split at the first ','. The key part is the
// loaded key, usable or not, and empty when no key file loaded.
std::string MakeSignatureTag(std::string_view text, std::string_view keyPath);
// The same with a key already loaded; null stands for no key path.
std::string MakeSignatureTag(std::string_view text, const CSignatureKey* key);

// A digest byte above 35 is halved (rounding down) until it is 35 or less.
unsigned ReduceTagIndex(unsigned digestByte);

}  // namespace varnodoc
