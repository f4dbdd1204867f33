/*
 * Tests how CSignatureKey classifies a key file and reads its key. Files come from the generator's
 * functions with a fixed seed. Each case either passes them through or alters them, writes the
 * result and checks Load, IsValid, IsPrivate and GetKey. Further tests map coded bytes directly
 * and check that a generated pair loads to one key.
 */
#include "FormatTables.h"
#include "KeyFiles.h"
#include "SignatureKey.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using keygen::KeyFile;
using varnodoc::CSignatureKey;

struct Case {
    const char* name;
    std::function<KeyFile(const KeyFile& privateFile, const KeyFile& publicFile)> make;
    bool valid;
    bool isPrivate;
    // make builds the bytes to write from the original private and public files.
    int keyLength;  // a prefix of the pair's key; -1: whatever the bytes at 11 decode to
};

// Sets the coded key byte k places past kPublicKeyOffset, then reseals the public check value. The
// file still passes its check, and only the key content differs.
KeyFile WithCodedByte(KeyFile file, std::size_t k, uint8_t coded)
{
    file[varnodoc::kPublicKeyOffset + k] = coded;
    keygen::SealPublicCheckValue(file);
    return file;
}

TEST(CryptoKeyFile, ClassifiesByContentAndReadsTheKey)
{
    const Case cases[] = {
        {"private form", [](const KeyFile& p, const KeyFile&) { return p; }, true, true, 36},
        {"public form", [](const KeyFile&, const KeyFile& u) { return u; }, true, false, 36},
        {"2047 bytes", [](const KeyFile& p, const KeyFile&) { return KeyFile(p.begin(), p.end() - 1); }, false, false,
         0},
        {"2049 bytes",
         [](const KeyFile& p, const KeyFile&) {
             KeyFile f = p;
             f.push_back(0);
             return f;
         },
         false, false, 0},
        {"empty file", [](const KeyFile&, const KeyFile&) { return KeyFile(); }, false, false, 0},
        {"private, corrupted check value",
         [](const KeyFile& p, const KeyFile&) {
             KeyFile f = p;
             f[2047] ^= 1;
             return f;
         },
         false, false, 0},
        {"public, corrupted check value",
         [](const KeyFile&, const KeyFile& u) {
             KeyFile f = u;
             f[2000] ^= 0x80;
             return f;
         },
         false, false, 0},
        {"private, unused bytes changed",
         [](const KeyFile& p, const KeyFile&) {
             KeyFile f = p;
             f[1960] = 0xEE;
             return f;
         },
         true, true, 36},
        {"public, terminator 20 at 11 + 10", [](const KeyFile&, const KeyFile& u) { return WithCodedByte(u, 10, 20); },
         true, false, 10},
        {"public, terminator 0 at 11", [](const KeyFile&, const KeyFile& u) { return WithCodedByte(u, 0, 0); }, true,
         false, 0},
        {"public, coded byte 60 at 11 + 5", [](const KeyFile&, const KeyFile& u) { return WithCodedByte(u, 5, 60); },
         true, false, 5},
        {"public, coded byte 57 at 11 + 35", [](const KeyFile&, const KeyFile& u) { return WithCodedByte(u, 35, 57); },
         true, false, 35},
        // Any file whose check value is the digest of its first 2000 bytes is public.
        {"private material with a public check value",
         [](const KeyFile& p, const KeyFile&) {
             KeyFile f = p;
             keygen::SealPublicCheckValue(f);
             return f;
         },
         true, false, -1},
    };

    TestFolder folder;
    std::mt19937_64 random(7);
    const auto material = keygen::RandomMaterial(random);
    const std::string key = keygen::KeyOfPrivateMaterial(material);
    // Every case's keyLength counts a prefix of this 36-character key.
    ASSERT_EQ(key.size(), 36u);
    const KeyFile privateFile = keygen::MakePrivateKeyFile(material);
    const KeyFile publicFile = keygen::MakePublicKeyFile(key, random);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file name, so one folder serves the whole table.
        const std::string path = WriteKey(folder, "case.key", c.make(privateFile, publicFile));
        CSignatureKey signatureKey;
        EXPECT_EQ(signatureKey.Load(path), c.valid);
        EXPECT_EQ(signatureKey.IsValid(), c.valid);
        EXPECT_EQ(signatureKey.IsPrivate(), c.isPrivate);
        // -1 skips the key check. Private material resealed as public yields whatever its bytes
        // decode to, which the test does not fix.
        if (c.keyLength >= 0) {
            EXPECT_EQ(signatureKey.GetKey(), key.substr(0, std::size_t(c.keyLength)));
        }
    }

    // A missing path makes Load return false and leaves GetKey empty.
    CSignatureKey missing;
    EXPECT_FALSE(missing.Load(folder.Path("no such file")));
    EXPECT_EQ(missing.GetKey(), "");
}

TEST(CryptoKeyFile, CodedBytesMapThroughTheSubstitutionTable)
{
    // Coded values 21 to 56 map to table[value - 21], so 21, 22 and 56 give entries 0, 1 and 35.
    // The 0 ends the key, so the final 30 is never read. The cases above also show 20, 57 and 60
    // ending it.
    const uint8_t coded[] = {21, 22, 56, 21, 0, 30};
    const std::string_view table = varnodoc::kKeySubstitutionTable;
    const std::string expected = {table[0], table[1], table[35], table[0]};
    EXPECT_EQ(CSignatureKey::PublicKeyOf(coded), expected);
    // From these, PrivateKeyOf keeps digits and capital letters in order and drops any already
    // taken. So "ab0A+0BzA9/" gives 0, A, B, 9, and the repeated Q and 1 after the dash are
    // dropped.
    EXPECT_EQ(CSignatureKey::PrivateKeyOf("ab0A+0BzA9/"), "0AB9");
    EXPECT_EQ(CSignatureKey::PrivateKeyOf("9876543210ZYXWVUTSRQPONMLKJIHGFEDCBA-Q1"),
              "9876543210ZYXWVUTSRQPONMLKJIHGFEDCBA");
}

TEST(CryptoKeyFile, GeneratorWritesAMatchingPair)
{
    TestFolder folder;
    const KeyPair pair = WriteKeyPair(folder, 42);
    CSignatureKey privateKey, publicKey;
    ASSERT_TRUE(privateKey.Load(pair.privatePath));
    ASSERT_TRUE(publicKey.Load(pair.publicPath));
    EXPECT_TRUE(privateKey.IsPrivate());
    EXPECT_FALSE(publicKey.IsPrivate());
    EXPECT_EQ(privateKey.GetKey(), pair.key);
    EXPECT_EQ(publicKey.GetKey(), pair.key);
}

}  // namespace
