/*
 * Tests how signature records are sealed and opened. SealDocumentRecord seals a header and ink
 * under a key file. OpenRecord must give back "header::ink::" followed by the kind-and-tag part of
 * MakeSignatureTag for the same text, even when line breaks are removed or blanks and trailing
 * junk surround the record. The later tests check the order in which refusals are reported, zero
 * padding to 8-byte blocks, how the cipher key is derived from the key characters, and fixed
 * golden record texts that every reader and writer must reproduce.
 */
#include "Base64.h"
#include "KeyFiles.h"
#include "SignatureRecord.h"
#include "SignatureTag.h"

#include <gtest/gtest.h>

namespace {

using varnodoc::OpenRecord;
using varnodoc::RecordOutcome;

// Removing both CR and LF turns a record broken into CRLF lines back into one unbroken line.
std::string WithoutLineBreaks(std::string text)
{
    std::erase(text, '\r');
    std::erase(text, '\n');
    return text;
}

TEST(CryptoSignatureRecord, PrivateKeyOpensWhatItSealed)
{
    TestFolder folder;
    const KeyPair pair = WriteKeyPair(folder, 21);
    const std::string header = "Signed 14.12.2026 10:00:00";
    const std::string ink = "x10y20l0x11y22l0x30y5l1c0n2l0c255n3l1";
    const std::string record = varnodoc::SealDocumentRecord(header, ink, pair.privatePath);

    // The record's plaintext is the header and the ink, each followed by "::", then the kind and
    // the tag.
    const std::string tagged = header + "::" + ink + "::";
    const std::string tag = varnodoc::MakeSignatureTag(tagged, pair.privatePath);
    // The tag text has the form "kind::tag,key". Only the part before the comma is sealed, so the
    // key characters are never stored in the record.
    const std::string expected = tagged + tag.substr(0, tag.find(','));

    // Three inputs are tried: the record as sealed, the same record as one line, and the record
    // with leading blanks and a trailing "\r\n\r\n*". Each must open to the same plaintext.
    for (const std::string& text : {record, WithoutLineBreaks(record), " \r\n" + record + "\r\n\r\n*"}) {
        const varnodoc::OpenedRecord opened = OpenRecord(text, pair.privatePath);
        EXPECT_EQ(opened.outcome, RecordOutcome::Opened);
        EXPECT_EQ(opened.plaintext, expected);
    }
    // Offset 13 is the length of "Private Key::", so this takes the 25 tag characters.
    EXPECT_TRUE(expected.ends_with(tag.substr(13, 25)));
    EXPECT_NE(record.find("\r\n"), std::string::npos);  // long records are broken into lines
}

TEST(CryptoSignatureRecord, PublicSealedRecordOpensOnlyWithThePrivateFile)
{
    TestFolder folder;
    const KeyPair pair = WriteKeyPair(folder, 22);
    // A record sealed with the public file still names its kind as "Public Key::" inside the
    // plaintext.
    const std::string record = varnodoc::SealFileRecord("x1y2l0", pair.publicPath);

    const varnodoc::OpenedRecord withPrivate = OpenRecord(record, pair.privatePath);
    EXPECT_EQ(withPrivate.outcome, RecordOutcome::Opened);
    EXPECT_TRUE(withPrivate.plaintext.starts_with("x1y2l0::Public Key::"));

    // Opening needs the private file. The public file of the same pair is refused with
    // KeyNotPrivate and no plaintext.
    const varnodoc::OpenedRecord withPublic = OpenRecord(record, pair.publicPath);
    EXPECT_EQ(withPublic.outcome, RecordOutcome::KeyNotPrivate);
    EXPECT_EQ(withPublic.OutcomeText(), "The key is not private. Cannot extract the data.");
}

TEST(CryptoSignatureRecord, RefusesInTheOrderOfItsOutcomes)
{
    TestFolder folder;
    const KeyPair pair = WriteKeyPair(folder, 23);
    // The case table expects this file to fail loading, with CannotLoadKey.
    keygen::KeyFile shortFile(2047, 0);
    const std::string shortPath = WriteKey(folder, "short.pvk", shortFile);
    const std::string record = varnodoc::SealFileRecord("x1y2l0", pair.privatePath);

    struct Case {
        std::string record;
        std::string keyPath;
        RecordOutcome outcome;
        std::string text;
    };
    // The rows follow the order in which refusals are checked. Text that does not decode as a
    // record is NoRecord before any key is looked at, even a missing one. After that come key
    // loading failures, then a key that is not private, then an empty key path (KeyNotValid).
    // NoRecord and Opened both have empty outcome texts.
    const Case cases[] = {
        {"", "", RecordOutcome::NoRecord, ""},
        {"ABCDE", pair.privatePath, RecordOutcome::NoRecord, ""},
        {"ABCDE", folder.Path("missing"), RecordOutcome::NoRecord, ""},
        {record, folder.Path("missing"), RecordOutcome::CannotLoadKey, "Cannot load the key."},
        {record, shortPath, RecordOutcome::CannotLoadKey, "Cannot load the key."},
        {record, pair.publicPath, RecordOutcome::KeyNotPrivate, "The key is not private. Cannot extract the data."},
        {record, "", RecordOutcome::KeyNotValid, "BlowFish Key is not valid."},
        // Six characters are a record: decoded, and too short for a block.
        {"AAAAAA", pair.privatePath, RecordOutcome::Opened, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.substr(0, 10) + " / " + c.keyPath);
        const varnodoc::OpenedRecord opened = OpenRecord(c.record, c.keyPath);
        EXPECT_EQ(opened.outcome, c.outcome);
        EXPECT_EQ(opened.OutcomeText(), c.text);
        // Every refusal leaves the plaintext empty.
        if (c.outcome != RecordOutcome::Opened) {
            EXPECT_EQ(opened.plaintext, "");
        }
    }
}

TEST(CryptoSignatureRecord, PadsPlaintextWithZerosToWholeBlocks)
{
    // Each pair is plaintext length and ciphertext length. Lengths round up to whole 8-byte blocks
    // (1 becomes 8, 17 becomes 24), and a length that is already whole (8 or 16) gains no extra
    // block.
    const std::pair<std::size_t, std::size_t> cases[] = {{1, 8}, {8, 8}, {16, 16}, {17, 24}};
    for (auto [plain, encrypted] : cases) {
        const std::string record = varnodoc::EncryptPlaintext(std::string(plain, 'a'), "KEY");
        // Decoding the Base64 record gives the raw cipher bytes, whose count is the padded length.
        EXPECT_EQ(varnodoc::CBase64::Decode(record).size(), encrypted) << plain;
    }
}

TEST(CryptoSignatureRecord, CipherKeyIsTheDoubledKeyCutTo56)
{
    const std::string key36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // A 36-character key doubled is 72 characters, cut to 56: the key followed by its first 20
    // characters. A 28-character key doubled is exactly 56.
    EXPECT_EQ(varnodoc::CipherKeyOf(key36), key36 + key36.substr(0, 20));
    EXPECT_EQ(varnodoc::CipherKeyOf(key36.substr(0, 28)), key36.substr(0, 28) + key36.substr(0, 28));
    // Shorter keys are used as they are; the key schedule cycles them anyway.
    EXPECT_EQ(varnodoc::CipherKeyOf("ABC"), "ABC");
    EXPECT_EQ(varnodoc::CipherKeyOf(""), "");
    // Because the key schedule cycles the key bytes, "ABC" and "ABCABC" encrypt alike.
    EXPECT_EQ(varnodoc::EncryptPlaintext("12345678", "ABC"), varnodoc::EncryptPlaintext("12345678", "ABCABC"));
    EXPECT_EQ(varnodoc::EncryptPlaintext("12345678", ""),
              varnodoc::EncryptPlaintext("12345678", std::string_view("\0", 1)));
}

// Every writer and reader of records must agree on the tables, the cipher key
// and the coding: a fixed key file, header and ink give exactly this record.
TEST(CryptoSignatureRecord, GoldenRecordTexts)
{
    // A fixed seed makes the 1952 bytes of key material, and so the key and both records, the same
    // on every run.
    std::mt19937_64 random(20261214);
    std::vector<uint8_t> material(1952);
    for (uint8_t& b : material) b = uint8_t(random());
    TestFolder folder;
    const std::string privatePath = WriteKey(folder, "golden.pvk", keygen::MakePrivateKeyFile(material));
    EXPECT_EQ(keygen::KeyOfPrivateMaterial(material), "C41RFXUH2Q8OJKLY3MPB5V09NIDZST7A6GWE");
    // The sealed record is Base64 broken into CRLF lines, and the key file's characters decide its
    // text.
    EXPECT_EQ(varnodoc::SealDocumentRecord("Signed 14.12.2026 10:00:00", "x10y20l0x11y22l0c0n2l0", privatePath),
              "faRgy1p1wS4KCA0Frfp8SBwsaYc88vGO8PqZKJHJtlY2rqMybJAI+Bo9njyoZjtE5V5ZsSCMuxun\r\n"
              "O4WfxpCGRHiaaGSWpDWrKn3r3ED9GMyRq9+oA88mAUnstpaul0fy");
    // An empty key path still seals a record, and its text differs from the one sealed with the
    // key file.
    EXPECT_EQ(varnodoc::SealDocumentRecord("Signed 14.12.2026 10:00:00", "x10y20l0x11y22l0c0n2l0", ""),
              "Cjf7j+opmD/3GO8r1ARCiNrQEoxR5ApJYSDFOGYxmhDQaR+XOeZK1QKvqUqZvo/FwPnvMbIF1m0r\r\n"
              "WmQK9b6RcGrmbBAfo7zqAuXQCkWseCduJePzPBjg7g==");
}

}  // namespace
