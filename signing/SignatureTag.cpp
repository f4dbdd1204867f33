/*
 * Builds a record's tag from the SHA-512 digest of the text. Bytes are read at the positions in
 * kTagIndexTable, and each is reduced to an index of at most 35 into the alphabet. The kind goes
 * in front of the tag and the key follows after a comma.
 */
#include "SignatureTag.h"

#include "FormatTables.h"
#include "Sha.h"
#include "SignatureKey.h"

#include <string>

namespace varnodoc {

unsigned ReduceTagIndex(unsigned digestByte)
{
    while (digestByte > 35) digestByte /= 2;
    return digestByte;
}

std::string MakeSignatureTag(std::string_view text, std::string_view keyPath)
{
    if (keyPath.empty()) return MakeSignatureTag(text, static_cast<const CSignatureKey*>(nullptr));
    CSignatureKey key;
    key.Load(std::string(keyPath));
    return MakeSignatureTag(text, &key);
}

std::string MakeSignatureTag(std::string_view text, const CSignatureKey* key)
{
    const std::vector<uint8_t> digest = quorvix::CSHA::Digest(quorvix::CSHA::SHA512, text);
    const bool loaded = key && key->IsValid();
    const std::string keyText = loaded ? key->GetKey() : std::string();
    // A key of any other length, or no key, gives the demo kind and the built-in alphabet, yet its
    // text is still appended after the comma.
    const bool usable = keyText.size() == kKeyLength;
    std::string result(usable ? (key->IsPrivate() ? kKindPrivate : kKindPublic) : kKindDemo);
    result += kFieldSeparator;
    const std::string_view alphabet = usable ? std::string_view(keyText) : kBuiltInTagAlphabet;
    for (uint32_t index : kTagIndexTable) result += alphabet[ReduceTagIndex(digest[index])];
    result += ',';
    result += keyText;
    return result;
}

}  // namespace varnodoc
