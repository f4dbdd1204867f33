// Fuzz target for opening signature records with a fixed private key (and
// with a public key and none), and for sealing the input as a plaintext.
#include "KeyFileMaker.h"
#include "SignatureKey.h"
#include "SignatureRecord.h"

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string_view>

namespace {

// Seeded with 1, so every input meets the same private key file, a public key file coding the same
// key, and the key text.
struct Keys {
    varnodoc::CSignatureKey privateKey;
    varnodoc::CSignatureKey publicKey;
    std::string key;
    Keys()
    {
        std::mt19937_64 random(1);
        const auto material = keygen::RandomMaterial(random);
        // The key text is set before the public file is made, since that file codes it.
        key = keygen::KeyOfPrivateMaterial(material);
        privateKey.LoadBytes(keygen::MakePrivateKeyFile(material));
        publicKey.LoadBytes(keygen::MakePublicKeyFile(key, random));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Keys keys;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    varnodoc::OpenRecord(text, &keys.privateKey);
    // Only the private key may open a record; one that opens with the public key or with none
    // stops the run.
    if (varnodoc::OpenRecord(text, &keys.publicKey).outcome == varnodoc::RecordOutcome::Opened) std::abort();
    if (varnodoc::OpenRecord(text, static_cast<const varnodoc::CSignatureKey*>(nullptr)).outcome ==
        varnodoc::RecordOutcome::Opened)
        std::abort();

    // Text after a zero byte is dropped before sealing.
    const std::string_view plaintext = text.substr(0, text.find('\0'));
    if (!plaintext.empty()) {
        const std::string record = varnodoc::EncryptPlaintext(plaintext, keys.key);
        if (varnodoc::OpenRecord(record, &keys.privateKey).plaintext != plaintext) std::abort();
    }
    return 0;
}
