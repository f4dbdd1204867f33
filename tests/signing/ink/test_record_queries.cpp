/*
 * Exercises the exported record queries on PDFs whose document information holds SignatureN
 * entries, written directly or through InsertInk with fixture key files. A record counts only from
 * Signature1 up to the first gap or the first entry under six characters. The key file decides
 * whether a record opens, and a protected document answers only when given its password. Failures
 * give -1, 0 or an empty or message text, and no box.
 */
#include "Base64.h"
#include "BlowFish.h"
#include "InkTestSupport.h"
#include "PdfFixtures.h"
#include "SignatureRecord.h"
#include "SignatureTag.h"
#include "TestFolder.h"
#include "varnodoc/varnodoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ink passed to InsertInk; the biodata query must give it back unchanged.
const std::string kInk = "x100y100l0x110y105l0x120y110l0x130y115l0x140y120l0c0n2l0";
const std::string kHeader = "14.12.2026 10:22:05";

class RecordQueryTest : public ::testing::Test {
protected:
    // Each test gets its own key files in its own folder, so no test reads another's keys.
    void SetUp() override { keys = inkfixtures::MakeKeyFiles(folder.Path(), "signer", 11); }

    // Writes a fixture PDF holding the given information entries and gives its path.
    std::string Document(const std::string& name, std::vector<std::pair<std::string, std::string>> info = {})
    {
        fixtures::FixtureSpec spec;
        spec.info = std::move(info);
        const std::string path = folder.Path(name);
        fixtures::WritePdf(path, spec);
        return path;
    }

    // A document signed through InsertInk with the given key file and header.
    std::string Signed(const std::string& name, const std::string& keyPath, const std::string& header = kHeader)
    {
        // InsertInk reads a separate blank input, so the signed output never overwrites its own
        // source here.
        const std::string blank = Document("blank-" + name);
        const std::string path = folder.Path(name);
        EXPECT_EQ(InsertInk(blank.c_str(), path.c_str(), 1, 1, kInk.c_str(), "", header.c_str(), keyPath.c_str()), 1);
        return path;
    }

    TestFolder folder;
    inkfixtures::KeyFiles keys;
};

TEST_F(RecordQueryTest, CountsRecordsUpToTheFirstGapOrShortEntry)
{
    const auto r = inkfixtures::RecordValue;
    std::vector<std::pair<std::string, std::string>> ninetyNine;
    // Entries 1 to 100 are all present, yet the expected count is 99, so reading stops before
    // Signature100.
    for (int n = 1; n <= 100; ++n) ninetyNine.emplace_back("Signature" + std::to_string(n), r(n));
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> info;
        int count;
        int isSigned;
    } cases[] = {
        {"1, 2 and 4", {{"Signature1", r(1)}, {"Signature2", r(2)}, {"Signature4", r(4)}}, 2, 1},
        {"short first entry", {{"Signature1", "12345"}, {"Signature2", r(2)}}, 0, 0},
        {"six characters count", {{"Signature1", "123456"}}, 1, 1},
        {"none", {}, 0, 0},
        {"99 and an entry 100 never read", ninetyNine, 99, 1},
    };
    for (const auto& c : cases) {
        const std::string path = Document("doc.pdf", c.info);
        // A five-character first entry stops the count at 0, while six characters are enough for
        // one record.
        EXPECT_EQ(GetSignaturesCount(path.c_str(), ""), c.count) << c.name;
        EXPECT_EQ(IsDocumentSigned(path.c_str()), c.isSigned) << c.name;
    }
    const std::string missing = folder.Path("missing.pdf");
    WriteFile(folder.Path("not.pdf"), "not a PDF at all");
    for (const std::string& path : {missing, folder.Path("not.pdf")}) {
        // An unreadable file gives a count of -1, unlike a readable document with no records,
        // while the other queries give 0 or an empty text.
        EXPECT_EQ(GetSignaturesCount(path.c_str(), ""), -1) << path;
        EXPECT_EQ(IsDocumentSigned(path.c_str()), 0) << path;
        EXPECT_STREQ(GetSignatureDate(path.c_str(), 1, "", keys.privatePath.c_str()), "") << path;
        EXPECT_EQ(IsSignatureValid(path.c_str(), 1, "", keys.privatePath.c_str()), 0) << path;
    }
}

TEST_F(RecordQueryTest, ReadsEachFieldOfASignedRecord)
{
    const std::string path = Signed("signed.pdf", keys.privatePath);
    const std::string key = keys.privatePath;
    EXPECT_EQ(GetSignaturesCount(path.c_str(), ""), 1);
    EXPECT_EQ(IsDocumentSigned(path.c_str()), 1);
    EXPECT_EQ(std::string(GetSignatureDate(path.c_str(), 1, "", key.c_str())), kHeader);
    EXPECT_EQ(std::string(GetSignatureBiodata(path.c_str(), 1, "", key.c_str())), kInk);

    // Keeps the text before the first comma, then drops everything up to and including the first
    // separator, leaving the 25-character checksum the query is expected to give.
    std::string tag = varnodoc::MakeSignatureTag(kHeader + "::" + kInk + "::", std::string_view(key));
    tag = tag.substr(0, tag.find(','));
    tag = tag.substr(tag.find("::") + 2);
    ASSERT_EQ(tag.size(), 25u);
    EXPECT_EQ(std::string(GetSignatureChecksum(path.c_str(), 1, "", key.c_str())), tag);
    EXPECT_EQ(IsSignatureValid(path.c_str(), 1, "", key.c_str()), 1);
}

TEST_F(RecordQueryTest, KeyPathDecidesWhatTheQueriesGive)
{
    const std::string path = Signed("signed.pdf", keys.privatePath);
    const auto other = inkfixtures::MakeKeyFiles(folder.Path(), "other", 12);
    // A key file of 2047 bytes is expected to fail to load, just as a missing one does.
    WriteFile(folder.Path("short.pvk"), std::string(2047, 'A'));
    const struct {
        const char* name;
        std::string keyPath;
        int record;
        const char* dateText;  // nullptr: the header line
        int valid;
    } cases[] = {
        {"private key", keys.privatePath, 1, nullptr, 1},
        {"empty key path", "", 1, "BlowFish Key is not valid.", 0},
        {"missing key file", folder.Path("none.pvk"), 1, "Cannot load the key.", 0},
        {"key file of 2047 bytes", folder.Path("short.pvk"), 1, "Cannot load the key.", 0},
        {"public key", keys.publicPath, 1, "The key is not private. Cannot extract the data.", 0},
        {"record 0", keys.privatePath, 0, "", 0},
        {"negative record", keys.privatePath, -1, "", 0},
        {"record not there", keys.privatePath, 2, "", 0},
    };
    for (const auto& c : cases) {
        const char* date = GetSignatureDate(path.c_str(), c.record, "", c.keyPath.c_str());
        // A null dateText in the table means the query must give the header itself.
        EXPECT_EQ(std::string(date), c.dateText ? c.dateText : kHeader) << c.name;
        EXPECT_EQ(IsSignatureValid(path.c_str(), c.record, "", c.keyPath.c_str()), c.valid) << c.name;
    }
    // Another private key decrypts to meaningless bytes: never valid.
    EXPECT_EQ(IsSignatureValid(path.c_str(), 1, "", other.privatePath.c_str()), 0);
    // A different private key still gives some text, but never the header.
    EXPECT_NE(std::string(GetSignatureDate(path.c_str(), 1, "", other.privatePath.c_str())), kHeader);
}

TEST_F(RecordQueryTest, RecordsSealedWithThePublicKeyValidateWithThePrivateOne)
{
    const std::string path = Signed("signed.pdf", keys.publicPath);
    // Sealing with the public key and validating with the private one succeeds, while reading the
    // date with the public key gives the message instead.
    EXPECT_EQ(IsSignatureValid(path.c_str(), 1, "", keys.privatePath.c_str()), 1);
    EXPECT_EQ(std::string(GetSignatureDate(path.c_str(), 1, "", keys.publicPath.c_str())),
              "The key is not private. Cannot extract the data.");
}

TEST_F(RecordQueryTest, HeaderEndingLikeAKindStillValidates)
{
    // Each header ends in words that could be taken for a kind; validation must still find the
    // real kind from the end of the record.
    for (const std::string header : {"Signed with the new key", "Demo Key", "Turkey"}) {
        const std::string path = Signed("signed.pdf", keys.privatePath, header);
        EXPECT_EQ(IsSignatureValid(path.c_str(), 1, "", keys.privatePath.c_str()), 1) << header;
    }
}

TEST_F(RecordQueryTest, ChangedInkFailsValidationWhileTheDateStillReads)
{
    const std::string path = Signed("signed.pdf", keys.privatePath);
    // Decrypts Signature1 with the private key so the plaintext can be changed and sealed again.
    const auto opened =
        varnodoc::OpenRecord(fixtures::ReadPdf(path).info.at("Signature1"), std::string_view(keys.privatePath));
    ASSERT_EQ(opened.outcome, varnodoc::RecordOutcome::Opened);

    // Re-seal the plaintext with one ink digit changed and the old tag kept.
    std::string plaintext = opened.plaintext;
    const auto at = plaintext.find("x110");
    ASSERT_NE(at, std::string::npos);
    // Turns "x110" into "x112" while leaving the header and the stored tag as they were.
    plaintext[at + 3] = '2';
    // The plaintext is zero-padded to the length CBlowFish gives for the output before encrypting.
    std::vector<uint8_t> padded(varnodoc::CBlowFish::GetOutputLength(plaintext.size()), 0);
    std::copy(plaintext.begin(), plaintext.end(), padded.begin());
    const std::string cipherKey = varnodoc::CipherKeyOf(keys.key);
    varnodoc::CBlowFish blowfish;
    blowfish.Initialize(reinterpret_cast<const uint8_t*>(cipherKey.data()), cipherKey.size());
    std::vector<uint8_t> sealed(padded.size());
    blowfish.Encrypt(padded.data(), sealed.data(), padded.size());
    const std::string tampered = folder.Path("tampered.pdf");
    fixtures::FixtureSpec spec;
    // The re-sealed record is stored Base64-encoded as the only information entry of a fresh
    // document.
    spec.info = {{"Signature1", varnodoc::CBase64::Encode(sealed.data(), sealed.size())}};
    fixtures::WritePdf(tampered, spec);

    EXPECT_EQ(IsSignatureValid(tampered.c_str(), 1, "", keys.privatePath.c_str()), 0);
    // The date still reads, because only the ink changed; the untouched original stays valid.
    EXPECT_EQ(std::string(GetSignatureDate(tampered.c_str(), 1, "", keys.privatePath.c_str())), kHeader);
    EXPECT_EQ(IsSignatureValid(path.c_str(), 1, "", keys.privatePath.c_str()), 1);
}

TEST_F(RecordQueryTest, ProtectedDocumentsAnswerOnlyToTheRightPassword)
{
    const std::string path = Signed("signed.pdf", keys.privatePath);
    const std::string protectedPath = folder.Path("protected.pdf");
    const std::string password = "s3cret {pass}";
    ASSERT_EQ(ProtectDocument(path.c_str(), protectedPath.c_str(), password.c_str()), 1);
    EXPECT_EQ(fixtures::QpdfCheck(protectedPath, password), "");
    const std::string key = keys.privatePath;

    const struct {
        const char* name;
        std::string password;
        int count;
        std::string date;
        int valid;
    } cases[] = {
        {"no password", "", -1, "", 0},
        {"wrong password", "s3cret", -1, "", 0},
        {"the owner password", password, 1, kHeader, 1},
    };
    // Collects any message boxes the queries show, so the test can check that none appeared.
    inkfixtures::BoxCatcher boxes;
    for (const auto& c : cases) {
        const char* pass = c.password.c_str();
        EXPECT_EQ(GetSignaturesCount(protectedPath.c_str(), pass), c.count) << c.name;
        EXPECT_EQ(std::string(GetSignatureDate(protectedPath.c_str(), 1, pass, key.c_str())), c.date) << c.name;
        EXPECT_EQ(IsSignatureValid(protectedPath.c_str(), 1, pass, key.c_str()), c.valid) << c.name;
    }
    // IsDocumentSigned takes no password, so a protected document is reported as unsigned.
    EXPECT_EQ(IsDocumentSigned(protectedPath.c_str()), 0);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(RecordQueryTest, TextResultLastsUntilTheNextTextQuery)
{
    const std::string path = Signed("signed.pdf", keys.privatePath);
    const std::string key = keys.privatePath;
    // The date is copied at once, and result is read before any further text query, since a text
    // result lasts only until the next one.
    const std::string date = GetSignatureDate(path.c_str(), 1, "", key.c_str());
    const char* result = GetSignatureBiodata(path.c_str(), 1, "", key.c_str());
    EXPECT_EQ(std::string(result), kInk);
    EXPECT_EQ(date, kHeader);
    // A record number past the last record gives an empty checksum.
    EXPECT_STREQ(GetSignatureChecksum(path.c_str(), 9, "", key.c_str()), "");
}

}  // namespace
