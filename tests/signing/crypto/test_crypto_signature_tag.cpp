/*
 * Tests MakeSignatureTag and the fixed tables it reads. Each digest byte is reduced to an index
 * below 36. That index selects a character from the built-in alphabet when no usable key is given,
 * or from the key characters when one is. The kind prefix follows the form of the key file:
 * private, public or demo. The tables are checked value by value and for their structure, so any
 * change to them shows up here.
 */
#include "FormatTables.h"
#include "KeyFiles.h"
#include "SignatureTag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using varnodoc::MakeSignatureTag;

// ReduceTagIndex halves until the value is at most 35, so the result can index a 36-character
// table. For example, 200 becomes 100, then 50, then 25; 144 becomes 72, then 36, then 18; 71
// becomes 35.
TEST(CryptoSignatureTag, ReducesDigestBytesByHalvingAbove35)
{
    const std::pair<unsigned, unsigned> cases[] = {{0, 0},    {35, 35},  {36, 18},  {71, 35}, {72, 18},
                                                   {143, 35}, {144, 18}, {200, 25}, {255, 31}};
    for (auto [byte, index] : cases) EXPECT_EQ(varnodoc::ReduceTagIndex(byte), index) << byte;
}

// The format tables are part of every record and public key file ever
// written: these values must never change.
TEST(CryptoSignatureTag, FormatTablesAreFrozen)
{
    // There is one index per tag character: 25 distinct positions, all below 64.
    const std::vector<uint32_t> indexes(std::begin(varnodoc::kTagIndexTable), std::end(varnodoc::kTagIndexTable));
    EXPECT_EQ(indexes, (std::vector<uint32_t>{11, 19, 21, 4, 56, 2,  15, 10, 43, 5,  62, 52, 35,
                                              3,  41, 51, 1, 7,  46, 39, 44, 36, 58, 33, 26}));
    EXPECT_EQ(varnodoc::kBuiltInTagAlphabet, "V8297OHFJRCUYQD5MEX3INTW1KSGPL0Z6A4B");
    EXPECT_EQ(varnodoc::kKeySubstitutionTable, "3FCZELQOIW4PDX80T2U5AHMS6R1KVJBN9GY7");

    EXPECT_EQ(std::set<uint32_t>(indexes.begin(), indexes.end()).size(), 25u);
    EXPECT_LT(*std::max_element(indexes.begin(), indexes.end()), 64u);
    // Both tables must be permutations of the ten digits and 26 capital letters.
    for (std::string_view table : {varnodoc::kBuiltInTagAlphabet, varnodoc::kKeySubstitutionTable}) {
        std::string sorted(table);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }
}

TEST(CryptoSignatureTag, WithoutAUsableKeyTagsWithTheBuiltInAlphabet)
{
    TestFolder folder;
    // With no key, the tag is "Demo Key::", 25 built-in alphabet characters and a comma with
    // nothing after it. A missing key file gives the same text.
    const std::string demoOfEmpty = "Demo Key::IONZIPFISLGB0S6W6WLTAWKSN,";
    EXPECT_EQ(MakeSignatureTag("", ""), demoOfEmpty);
    EXPECT_EQ(MakeSignatureTag("", folder.Path("missing.pvk")), demoOfEmpty);

    // A public key cut short by a terminator loads, but is not usable.
    std::mt19937_64 random(3);
    keygen::KeyFile shortKey = keygen::MakePublicKeyFile("ABCDEFGHIJ", random);
    const std::string path = WriteKey(folder, "short.puk", shortKey);
    // The short file's ten key characters follow the comma, yet the tag itself is the demo one.
    EXPECT_EQ(MakeSignatureTag("", path), demoOfEmpty + "ABCDEFGHIJ");
}

TEST(CryptoSignatureTag, KindFollowsTheKeyFormAndTagUsesTheKeyCharacters)
{
    TestFolder folder;
    const KeyPair pair = WriteKeyPair(folder, 11);
    const std::string text = "Signed 14.12.2026 10:00::x10y20l0::";
    const std::string byPrivate = MakeSignatureTag(text, pair.privatePath);
    const std::string byPublic = MakeSignatureTag(text, pair.publicPath);
    const std::string byNone = MakeSignatureTag(text, "");

    ASSERT_TRUE(byPrivate.starts_with("Private Key::"));
    ASSERT_TRUE(byPublic.starts_with("Public Key::"));
    ASSERT_TRUE(byNone.starts_with("Demo Key::"));
    // 13 skips "Private Key::", and 38 (13 + 25) leaves the comma and the key.
    const std::string privateTag = byPrivate.substr(13, 25);
    EXPECT_EQ(byPrivate.substr(38), "," + pair.key);
    // Both files of a pair give the same tag and key; only the kind differs.
    EXPECT_EQ(byPublic, "Public Key::" + privateTag + "," + pair.key);
    // A demo tag is 10 prefix characters, 25 tag characters and a comma.
    EXPECT_EQ(byNone.size(), std::string("Demo Key::").size() + 25 + 1);

    // The same digest positions spell both tags: the built-in alphabet entry
    // and the key character at each reduced index.
    const std::string demoTag = byNone.substr(10, 25);
    // The position of each demo character in the built-in alphabet is the reduced index, and the
    // key character at that index must be the private tag's character.
    for (std::size_t i = 0; i < 25; ++i) {
        const std::size_t v = varnodoc::kBuiltInTagAlphabet.find(demoTag[i]);
        EXPECT_EQ(privateTag[i], pair.key[v]) << i;
    }
    // A single added blank changes the digest and so the tag.
    EXPECT_NE(MakeSignatureTag(text + " ", pair.privatePath), byPrivate);
}

}  // namespace
