/*
 * Tests the C entry points that seal ink text into a signature record with a key file and open it
 * again. It covers round trips with the private key, line breaks inside and around a record, and
 * the message returned for each failure. It also checks which part of the decrypted plaintext the
 * tag check covers, and null arguments. Keys come from fixed seeds.
 */
#include "KeyFiles.h"
#include "SignatureRecord.h"
#include "SignatureTag.h"
#include "varnodoc/varnodoc.h"

#include <gtest/gtest.h>

namespace {

// Results are compared verbatim with these messages.
const std::string kCannotDecrypt = "Signature hash cannot be decrypted. Probably, the Private key is not valid.";
const std::string kChecksumNotValid = "Signature checksum is not valid.";

std::string Encrypt(const std::string& text, const std::string& key)
{
    return EncryptSignatureFile(text.c_str(), key.c_str());
}
std::string Decrypt(const std::string& record, const std::string& key)
{
    return DecryptSignatureFile(record.c_str(), key.c_str());
}

TEST(CryptoSignatureFile, PrivateKeyFileDecryptsWhatItEncrypted)
{
    TestFolder folder;
    const KeyPair pair = WriteKeyPair(folder, 31);
    std::string longInk;
    // 500 items make a record long enough to span several lines.
    for (int i = 0; i < 500; ++i)
        longInk += "x" + std::to_string(i) + "y" + std::to_string(-i) + "l" + std::to_string(i / 50);
    for (const std::string& ink : {std::string("x10y20l0x11y22l0c0n2l0"), longInk, std::string("x1")}) {
        const std::string record = Encrypt(ink, pair.privatePath);
        EXPECT_EQ(Decrypt(record, pair.privatePath), ink);
        // Line breaks are ignored on decryption: removing every CR and LF, or adding breaks around
        // the record, opens to the same ink.
        std::string oneLine = record;
        std::erase(oneLine, '\r');
        std::erase(oneLine, '\n');
        EXPECT_EQ(Decrypt(oneLine, pair.privatePath), ink);
        EXPECT_EQ(Decrypt("\r\n" + record + "\r\n\r\n", pair.privatePath), ink);
    }
}

TEST(CryptoSignatureFile, ReportsEachOutcomeWithItsText)
{
    TestFolder folder;
    const KeyPair pair = WriteKeyPair(folder, 32, "one");
    const KeyPair other = WriteKeyPair(folder, 33, "other");
    const std::string ink = "x10y20l0x11y22l0c0n2l0";
    const std::string sealedPrivate = Encrypt(ink, pair.privatePath);
    const std::string sealedPublic = Encrypt(ink, pair.publicPath);
    // An empty key path still seals a record longer than five characters.
    const std::string sealedDemo = Encrypt(ink, "");
    ASSERT_GT(sealedDemo.size(), 5u);

    struct Case {
        const char* what;
        std::string record;
        std::string keyPath;
        // A wrong key may fail either at decryption or at the checksum, so either message passes.
        std::vector<std::string> results;  // any of these
    };
    const Case cases[] = {
        {"five characters", "ABCDE", pair.privatePath, {""}},
        {"missing key file", sealedPrivate, folder.Path("missing.pvk"), {"Cannot load the key."}},
        {"public key file", sealedPrivate, pair.publicPath, {"The key is not private. Cannot extract the data."}},
        {"no key file", sealedPrivate, "", {"BlowFish Key is not valid."}},
        {"sealed public, opened private", sealedPublic, pair.privatePath, {kChecksumNotValid}},
        {"another private key", sealedPrivate, other.privatePath, {kCannotDecrypt, kChecksumNotValid}},
        {"sealed without key", sealedDemo, pair.privatePath, {kCannotDecrypt, kChecksumNotValid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string result = Decrypt(c.record, c.keyPath);
        EXPECT_NE(std::find(c.results.begin(), c.results.end(), result), c.results.end()) << result;
    }
}

TEST(CryptoSignatureFile, ComparesKindAndTagButNothingAfterThem)
{
    TestFolder folder;
    const KeyPair pair = WriteKeyPair(folder, 34);
    const std::string text = "x5y6l0";
    std::string kindAndTag = varnodoc::MakeSignatureTag(text, pair.privatePath);
    // The tag text carries more after its first comma. Cutting there keeps only the kind and the
    // tag, which the plaintexts below append after "::".
    kindAndTag.resize(kindAndTag.find(','));
    std::string tampered = kindAndTag;
    // Only the last character changes, to show the whole tag is compared.
    tampered.back() = tampered.back() == 'A' ? 'B' : 'A';

    // The plaintext is text, "::", then kind and tag. A second "::" and what follows it are
    // ignored, while a shortened tag or changed text fails the checksum.
    const std::pair<std::string, std::string> cases[] = {
        {text + "::" + kindAndTag, text},
        {text + "::" + kindAndTag + "::trailing", text},
        {text + "::" + tampered, kChecksumNotValid},
        {text + "::" + kindAndTag.substr(0, 20), kChecksumNotValid},
        {"x5y6l1::" + kindAndTag, kChecksumNotValid},  // the tag covers the text
        {"just text", kCannotDecrypt},
    };
    for (const auto& [plaintext, result] : cases) {
        SCOPED_TRACE(plaintext);
        // EncryptPlaintext seals the plaintext as given with the pair's key, so each case controls
        // exactly what follows "::".
        EXPECT_EQ(Decrypt(varnodoc::EncryptPlaintext(plaintext, pair.key), pair.privatePath), result);
    }
}

TEST(CryptoSignatureFile, AcceptsNullArgumentsAsEmptyTexts)
{
    // Null arguments act as empty ones. Sealing with no text and no key still yields a record.
    // Opening null gives "", and a null key reports the same message as an empty key path.
    EXPECT_STRNE(EncryptSignatureFile(nullptr, nullptr), "");
    EXPECT_STREQ(DecryptSignatureFile(nullptr, nullptr), "");
    EXPECT_STREQ(DecryptSignatureFile("ABCDEFGH", nullptr), "BlowFish Key is not valid.");
}

}  // namespace
