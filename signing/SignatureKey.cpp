/*
 * Reads a fixed-size key file and decides from its bytes alone whether it holds a public or a
 * private key. The public form is tried first and the private form second. Each form derives the
 * key text in its own way and is accepted only when the SHA-384 check value stored in the file
 * matches what that form covers.
 */
#include "SignatureKey.h"

#include "Base64.h"
#include "FileBytes.h"
#include "FormatTables.h"
#include "Sha.h"

#include <algorithm>

namespace varnodoc {

namespace {

bool CheckValueMatches(std::span<const uint8_t> file, std::string_view covered)
{
    quorvix::CSHA sha(quorvix::CSHA::SHA384);
    uint8_t digest[kCheckValueLength];
    sha.AddData(covered.data(), int32_t(covered.size()));
    sha.FinalDigest(digest);
    // Compares the first kCheckValueLength digest bytes with the file's bytes starting at
    // kCheckValueOffset.
    return std::equal(digest, digest + kCheckValueLength, file.begin() + kCheckValueOffset);
}

}  // namespace

bool CSignatureKey::Load(const std::string& path)
{
    m_bValid = m_bPrivate = false;
    m_strKey.clear();
    // A file of any other size, or anything but a plain file, is no key file
    // and is not read at all.
    std::string bytes;
    if (!quorvix::ReadFileBytes(path, kKeyFileSize, bytes)) return false;
    return LoadBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool CSignatureKey::LoadBytes(std::span<const uint8_t> file)
{
    m_bValid = m_bPrivate = false;
    m_strKey.clear();
    if (file.size() != kKeyFileSize) return false;

    m_strKey = PublicKeyOf(file.subspan(kPublicKeyOffset, kKeyLength));
    const std::string_view whole(reinterpret_cast<const char*>(file.data()), kCheckValueOffset);
    // In the public form the check value covers every byte in front of it. When this check fails,
    // the same bytes are tried as a private file.
    if (CheckValueMatches(file, whole)) {
        m_bValid = true;
        return true;
    }

    const std::string text = CBase64::Encode(file.data(), kPrivateMaterialLength);
    m_strKey = PrivateKeyOf(text);
    if (CheckValueMatches(file, text)) {
        m_bValid = m_bPrivate = true;
        return true;
    }
    // Neither check matched, so no key text survives the failed load.
    m_strKey.clear();
    return false;
}

std::string CSignatureKey::PrivateKeyOf(std::string_view base64Text)
{
    std::string key;
    for (char c : base64Text) {
        if (key.size() >= kKeyLength) break;
        const bool keyCharacter = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
        // Each digit or capital letter is kept once, in the order first seen, so "AAb1A2" gives
        // "A12". A text with fewer distinct ones yields a shorter key, and MakeSignatureTag then
        // does not use that key as its alphabet.
        if (keyCharacter && key.find(c) == std::string::npos) key += c;
    }
    return key;
}

std::string CSignatureKey::PublicKeyOf(std::span<const uint8_t> coded)
{
    std::string key;
    for (uint8_t b : coded.first(std::min(coded.size(), kKeyLength))) {
        // Stops at the first byte the table cannot map, so the key can come out shorter than
        // kKeyLength.
        if (b < kKeyCodeBase || b >= kKeyCodeBase + kKeySubstitutionTable.size()) break;
        key += kKeySubstitutionTable[b - kKeyCodeBase];
    }
    return key;
}

}  // namespace varnodoc
