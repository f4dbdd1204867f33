#pragma once
// Sealing and opening of signature records: the plaintext ("::"-joined fields
// ending in the kind and the tag), zero-padded to whole blocks, encrypted with
// Blowfish in ECB mode and written in base64 with CR LF line breaks.
#include "varnodoc/OutcomeTexts.h"

#include <string>
#include <string_view>

namespace varnodoc {

class CSignatureKey;

// The Blowfish key made from a key: the key written twice and cut to 56
// characters. A key shorter than 28 characters is used as it is, which the
// cyclic key schedule makes the same as the doubled key.
std::string CipherKeyOf(std::string_view key);

// The record text of a plaintext: zero padding to whole blocks, Blowfish ECB
// with the cipher key of key, base64.
std::string EncryptPlaintext(std::string_view plaintext, std::string_view key);

// Document record: header, "::", ink text, "::", kind, "::", tag; the tag
// covers the header, the ink text and both separators after them.
std::string SealDocumentRecord(std::string_view header, std::string_view inkText, std::string_view keyPath);
// Signature-file record: text, "::", kind, "::", tag; the tag covers the text.
std::string SealFileRecord(std::string_view text, std::string_view keyPath);

enum class RecordOutcome {
    NoRecord,       // 5 characters or fewer: there is no record
    Opened,         // plaintext holds the decrypted text
    CannotLoadKey,  // the key file is missing, of the wrong size or invalid
    KeyNotPrivate,  // public key files cannot open records
    KeyNotValid,    // no key path, or an empty key
};

struct OpenedRecord {
    RecordOutcome outcome = RecordOutcome::NoRecord;
    std::string plaintext;  // up to the first zero byte; meaningless with a wrong key
    // The export's result text for an outcome other than Opened (empty for NoRecord).
    std::string_view OutcomeText() const;
};

OpenedRecord OpenRecord(std::string_view recordText, std::string_view keyPath);
// The same with a key already loaded; null stands for no key path.
OpenedRecord OpenRecord(std::string_view recordText, const CSignatureKey* key);

}  // namespace varnodoc
