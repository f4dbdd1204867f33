/*
 * Seals and opens signature records. Sealing computes the tag over the text, appends the kind and
 * the tag, and encrypts with the key that came back with the tag. Opening loads the key, requires
 * it to be private, decrypts whole blocks and cuts the plaintext at the first zero byte, which
 * removes the padding. Picking fields from the opened text and checking its tag are left to the
 * callers.
 */
#include "SignatureRecord.h"

#include "Base64.h"
#include "BlowFish.h"
#include "FormatTables.h"
#include "SignatureKey.h"
#include "SignatureTag.h"

#include <algorithm>
#include <vector>

namespace varnodoc {

namespace {

// The longest key Blowfish accepts, in bytes.
constexpr std::size_t kMaxCipherKey = 56;

// Splits MakeSignatureTag's result into "<kind>::<tag>" and the key.
void SplitTag(const std::string& tagged, std::string& kindAndTag, std::string& key)
{
    const std::size_t comma = tagged.find(',');
    kindAndTag = tagged.substr(0, comma);
    // Without a comma, the whole text is the kind and tag, and the key is empty.
    key = comma == std::string::npos ? std::string() : tagged.substr(comma + 1);
}

std::string_view UpToZero(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

}  // namespace

std::string CipherKeyOf(std::string_view key)
{
    // A 20-character key is returned unchanged. A 36-character key is doubled to 72 and cut to 56.
    // A 28-character key doubles to exactly 56.
    if (key.size() * 2 < kMaxCipherKey) return std::string(key);
    std::string doubled = std::string(key) + std::string(key);
    doubled.resize(kMaxCipherKey);
    return doubled;
}

std::string EncryptPlaintext(std::string_view plaintext, std::string_view key)
{
    const std::string cipherKey = CipherKeyOf(key);
    CBlowFish blowFish;
    blowFish.Initialize(reinterpret_cast<const uint8_t*>(cipherKey.data()), cipherKey.size());
    // Zero bytes fill the last block, which is why OpenRecord ends the plaintext at the first zero
    // byte.
    std::vector<uint8_t> padded(CBlowFish::GetOutputLength(plaintext.size()), 0);
    std::copy(plaintext.begin(), plaintext.end(), padded.begin());
    std::vector<uint8_t> encrypted(padded.size());
    blowFish.ResetChain();
    blowFish.Encrypt(padded.data(), encrypted.data(), padded.size(), ECB);
    return CBase64::Encode(encrypted.data(), encrypted.size());
}

std::string SealDocumentRecord(std::string_view header, std::string_view inkText, std::string_view keyPath)
{
    std::string tagged;
    // The tagged text ends with the separator in front of the kind, the same cut that
    // SignatureTaggedText makes when the record is opened.
    tagged.append(header).append(kFieldSeparator).append(inkText).append(kFieldSeparator);
    std::string kindAndTag, key;
    // The record is encrypted with the key returned alongside the tag; without a key file that key
    // part is empty.
    SplitTag(MakeSignatureTag(tagged, keyPath), kindAndTag, key);
    return EncryptPlaintext(tagged + kindAndTag, key);
}

std::string SealFileRecord(std::string_view text, std::string_view keyPath)
{
    std::string kindAndTag, key;
    SplitTag(MakeSignatureTag(text, keyPath), kindAndTag, key);
    std::string plaintext(text);
    plaintext.append(kFieldSeparator).append(kindAndTag);
    return EncryptPlaintext(plaintext, key);
}

std::string_view OpenedRecord::OutcomeText() const
{
    switch (outcome) {
        case RecordOutcome::CannotLoadKey:
            return kCannotLoadKeyText;
        case RecordOutcome::KeyNotPrivate:
            return kKeyNotPrivateText;
        case RecordOutcome::KeyNotValid:
            return kKeyNotValidText;
        case RecordOutcome::NoRecord:
        case RecordOutcome::Opened:
            break;
    }
    // NoRecord and Opened have no outcome text, so they give an empty view.
    return {};
}

OpenedRecord OpenRecord(std::string_view recordText, std::string_view keyPath)
{
    // The length is checked before the key file is loaded, so a text too short to be a record
    // never causes a key file to be read.
    if (UpToZero(recordText).size() <= kNoRecordMaxLength) return {};
    if (keyPath.empty()) return OpenRecord(recordText, static_cast<const CSignatureKey*>(nullptr));
    CSignatureKey key;
    key.Load(std::string(keyPath));
    return OpenRecord(recordText, &key);
}

OpenedRecord OpenRecord(std::string_view recordText, const CSignatureKey* key)
{
    recordText = UpToZero(recordText);
    if (recordText.size() <= kNoRecordMaxLength) return {};
    std::string keyText;
    if (key) {
        // The checks run in this order, so an invalid file reports CannotLoadKey before its kind
        // is looked at. A null key skips both checks and ends in KeyNotValid.
        if (!key->IsValid()) return {RecordOutcome::CannotLoadKey, {}};
        if (!key->IsPrivate()) return {RecordOutcome::KeyNotPrivate, {}};
        keyText = key->GetKey();
    }
    if (keyText.empty()) return {RecordOutcome::KeyNotValid, {}};

    const std::vector<uint8_t> decoded = CBase64::Decode(recordText);
    const std::string cipherKey = CipherKeyOf(keyText);
    CBlowFish blowFish;
    blowFish.Initialize(reinterpret_cast<const uint8_t*>(cipherKey.data()), cipherKey.size());
    blowFish.ResetChain();
    // Whole blocks only: a shorter remainder comes only from a damaged record.
    std::vector<uint8_t> decrypted(decoded.size() / 8 * 8);
    blowFish.Decrypt(decoded.data(), decrypted.data(), decrypted.size(), ECB);
    const std::string_view plain(reinterpret_cast<const char*>(decrypted.data()), decrypted.size());
    return {RecordOutcome::Opened, std::string(UpToZero(plain))};
}

}  // namespace varnodoc
