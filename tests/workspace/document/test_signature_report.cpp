// The signature report: its text for every count, for two signatures, for
// records the key at hand cannot open, for missing queries and for texts
// that hold markup, and the one-number formatting of translated patterns.
#include "FakeSigningLibrary.h"
#include "KeyFileMaker.h"
#include "LanguageTexts.h"
#include "PdfFixtures.h"
#include "RecordingDocumentMessages.h"
#include "SignatureReport.h"
#include "TestFolder.h"
#include "VarnodocLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

using quorvix::FormatOneInteger;

namespace {

// Builds the report with texts from quorvix::BuiltInMessage, so the expected reports below are in
// those built-in texts. The default document, password and key file are only passed on; with the
// fake they matter only as the recorded call arguments. An empty optional comes back unchanged, so
// a test can tell a report from none.
std::optional<quorvix::SignatureReport> Read(CSigningLibrary& library, const QString& pdf = "/w/tp.pdf",
                                             const QString& password = "pw", const QString& keyFile = "/keys/k.pvk")
{
    return quorvix::BuildSignatureReport(library, pdf, password, keyFile,
                                         [](const QString& key) { return quorvix::BuiltInMessage(key); });
}

// The well-formed security tag the fake answers by default. The cases below that shorten it by one
// character or put it in small letters get kCannotCheck, so the report treats only a tag of this
// form as checkable.
const QString kTag = "ABCDEFGHIJKLMNOPQRSTUVW89";
// The report of one signature that the key at hand cannot open.
const QString kCannotCheck =
    "Document contains 1 signatures:\n\nSignature 1:\nThis signature cannot be checked with the key beside the "
    "program.\n\r\n";

}  // namespace

// Each case starts from a fake that answers two valid signatures with a date and kTag, then
// changes only what it names. The expected text is compared whole, so every "\n" and "\r\n" is
// part of the format being checked.
TEST(SignatureReport, TellsEachSignatureAsTheQueriesAnswer)
{
    using Arrange = std::function<void(FakeSigningLibrary&)>;
    // The text for a count of 0. A count of -1 gives a different text and clears m_bReadable
    // instead.
    const QString none = "Document does not contain any signatures.";
    struct Case {
        const char* what;
        Arrange arrange;
        std::optional<QString> report;
        // Defaults to true, so only the unreadable case has to state it; it is checked only when a
        // report came back.
        bool readable = true;  // the library could open the document
    };
    // "count missing" is the one case in this table that yields no report at all. Missing later
    // queries still give a report that leaves out the lines they would have filled.
    const Case cases[] = {
        {"no signature", [](FakeSigningLibrary& f) { f.results["GetSignaturesCount"] = 0; }, none},
        // It may well hold signatures: it is not said to hold none.
        {"unreadable document", [](FakeSigningLibrary& f) { f.results["GetSignaturesCount"] = -1; },
         "The document could not be read, so its signatures cannot be shown.", false},
        {"count missing", [](FakeSigningLibrary& f) { f.missing.insert("GetSignaturesCount"); }, std::nullopt},
        {"two signatures", [](FakeSigningLibrary&) {},
         "Document contains 2 signatures:\n\n"
         "Signature 1:\nDate: 14.12.2026 10:15\r\nSignature Security: " +
             kTag +
             "\r\nSignature Data was not modified.\n\r\n"
             "Signature 2:\nDate: 14.12.2026 10:15\r\nSignature Security: " +
             kTag + "\r\nSignature Data was not modified.\n\r\n"},
        {"a modified signature", [](FakeSigningLibrary& f) { f.results["IsSignatureValid"] = 0; },
         "Document contains 2 signatures:\n\n"
         "Signature 1:\nDate: 14.12.2026 10:15\r\nSignature Security: " +
             kTag +
             "\r\nSignature Data was modified.\n\r\n"
             "Signature 2:\nDate: 14.12.2026 10:15\r\nSignature Security: " +
             kTag + "\r\nSignature Data was modified.\n\r\n"},
        // What the key at hand cannot open is neither checked nor modified,
        // and none of what the queries gave for it is shown.
        {"no key file beside the program",
         [](FakeSigningLibrary& f) {
             // Validity 0 together with the key error texts still gives no "was modified" line:
             // the record reads as not checkable.
             f.results["GetSignaturesCount"] = 1;
             f.results["IsSignatureValid"] = 0;
             f.texts["GetSignatureDate"] = "Cannot load the key.";
             f.texts["GetSignatureChecksum"] = "Cannot load the key.";
         },
         kCannotCheck},
        {"a public key",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             f.results["IsSignatureValid"] = 0;
             f.texts["GetSignatureDate"] = "The key is not private. Cannot extract the data.";
             f.texts["GetSignatureChecksum"] = "The key is not private. Cannot extract the data.";
         },
         kCannotCheck},
        {"an empty key",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             // Here only the checksum query answers with a key error; the date and validity stay
             // good, yet the whole record is still not checkable.
             f.texts["GetSignatureChecksum"] = "BlowFish Key is not valid.";
         },
         kCannotCheck},
        // Another key pair decrypts the record to noise.
        {"a security text that is no tag",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             f.results["IsSignatureValid"] = 0;
             // An empty date together with a security text that is no tag gives kCannotCheck, and
             // neither text is shown.
             f.texts["GetSignatureDate"] = "";
             f.texts["GetSignatureChecksum"] = QString::fromUtf8("\x01\xc3\xa9k\xef\xbf\xbdQ");
         },
         kCannotCheck},
        {"a tag one character short",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             // chopped(1) leaves 24 characters, one short of the 25 in kTag.
             f.texts["GetSignatureChecksum"] = kTag.chopped(1);
         },
         kCannotCheck},
        {"a tag in small letters",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             // Only the letters change case; the digits stay, so the tag differs from kTag in case
             // alone.
             f.texts["GetSignatureChecksum"] = kTag.toLower();
         },
         kCannotCheck},
        {"a date that is no text",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             // Control characters in the date make the record uncheckable, even though the tag and
             // the validity are good.
             f.texts["GetSignatureDate"] = QString::fromUtf8("14.12\x02\x7f");
         },
         kCannotCheck},
        {"validity missing",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             // Without the validity export the date and the tag stay, and a bare "\r\n" stands
             // where the modified line would be.
             f.missing.insert("IsSignatureValid");
         },
         "Document contains 1 signatures:\n\nSignature 1:\nDate: 14.12.2026 10:15\r\nSignature Security: " + kTag +
             "\r\n\r\n"},
        {"date and security missing",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             // With both texts missing, only the validity line remains; it still ends in "\n\r\n".
             f.missing.insert("GetSignatureDate");
             f.missing.insert("GetSignatureChecksum");
         },
         "Document contains 1 signatures:\n\nSignature 1:\nSignature Data was not modified.\n\r\n"},
        {"a null date and a throwing check",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             // A null date still prints "Date: " with nothing after it. A throwing validity check
             // reads as "was modified", whereas a missing export leaves that line out.
             f.texts["GetSignatureDate"] = QString();
             f.throwing.insert("IsSignatureValid");
         },
         "Document contains 1 signatures:\n\nSignature 1:\nDate: \r\nSignature Security: " + kTag +
             "\r\nSignature Data was modified.\n\r\n"},
        // Markup from a document is text; the box shows it as such.
        {"a date holding markup",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             // The markup comes through unchanged, with no escaping.
             f.texts["GetSignatureDate"] = "<b>14.12.2026</b>";
         },
         "Document contains 1 signatures:\n\nSignature 1:\nDate: <b>14.12.2026</b>\r\nSignature Security: " + kTag +
             "\r\nSignature Data was not modified.\n\r\n"},
    };
    for (const Case& c : cases) {
        FakeSigningLibrary fake;
        // The defaults every case starts from; c.arrange then overrides only what its case is
        // about.
        fake.results["GetSignaturesCount"] = 2;
        fake.results["IsSignatureValid"] = 1;
        fake.texts["GetSignatureDate"] = "14.12.2026 10:15";
        fake.texts["GetSignatureChecksum"] = kTag;
        c.arrange(fake);
        const std::optional<quorvix::SignatureReport> report = Read(fake);
        // Wrapping the text in an optional makes one comparison cover both outcomes, so an
        // unexpected report fails as surely as a missing one.
        EXPECT_EQ(report ? std::optional(report->m_strText) : std::nullopt, c.report) << c.what;
        if (report) {
            EXPECT_EQ(report->m_bReadable, c.readable) << c.what;
        }
    }
}

TEST(SignatureReport, QueriesEachSignatureWithThePasswordAndKeyFile)
{
    // Only the order and the arguments of the queries are checked here; the report itself is
    // ignored.
    FakeSigningLibrary fake;
    fake.results["GetSignaturesCount"] = 2;
    Read(fake, "/w/tp.pdf", "secret");
    // The count is queried once, then the date, the checksum and the validity for each signature
    // in turn.
    ASSERT_EQ(fake.CallNames(),
              (QStringList{"GetSignaturesCount", "GetSignatureDate", "GetSignatureChecksum", "IsSignatureValid",
                           "GetSignatureDate", "GetSignatureChecksum", "IsSignatureValid"}));
    // The count query gets only the document and the password, never the key file.
    EXPECT_EQ(fake.calls[0].args, (QStringList{"/w/tp.pdf", "secret"}));
    // calls[4] is the date query of the second signature. Its index is passed as text and counts
    // from 1, followed by the password and the key file.
    EXPECT_EQ(fake.calls[4].args, (QStringList{"/w/tp.pdf", "2", "secret", "/keys/k.pvk"}));
}

// A record sealed with one key pair, read with the real library: only that
// key checks it; no key, another pair's private key or its own public key
// say it cannot be checked, never that it was changed, and show none of
// what the record decrypts to without its key.
TEST(SignatureReport, OnlyTheSigningKeyChecksARecordOfTheRealLibrary)
{
    TestFolder dir;
    // A fixed seed makes the key material the same on every run.
    std::mt19937_64 random(47);
    const std::vector<uint8_t> signer = keygen::RandomMaterial(random);
    const std::vector<uint8_t> other = keygen::RandomMaterial(random);
    const QString signerKey = dir.QPath("signer.pvk"), otherKey = dir.QPath("other.pvk"),
                  publicKey = dir.QPath("signer.pbk");
    ASSERT_TRUE(keygen::WriteKeyFile(signerKey.toStdString(), keygen::MakePrivateKeyFile(signer)));
    ASSERT_TRUE(keygen::WriteKeyFile(otherKey.toStdString(), keygen::MakePrivateKeyFile(other)));
    // The public key is made from the signer's own material, so this case shows a public key
    // refused, not a key of another pair.
    ASSERT_TRUE(keygen::WriteKeyFile(publicKey.toStdString(),
                                     keygen::MakePublicKeyFile(keygen::KeyOfPrivateMaterial(signer), random)));

    // Loads the real library from the program's directory under its fixed file name.
    CVarnodocLibrary library(QString::fromStdString(ProgramDir()) + "/" + CVarnodocLibrary::kFileName);
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    const QString signedPdf = dir.QPath("signed.pdf");
    // The signing call answers 1 on success; the signer's private key file seals the record.
    ASSERT_EQ(library.InsertInk(dir.QPath("in.pdf"), signedPdf, 1, 1, "x20y20l0x80y60l0c0n2l0", "Zelvoran Quorvix",
                                "14.12.2026 10:15:00", signerKey),
              1);

    const std::optional<quorvix::SignatureReport> checked = Read(library, signedPdf, "", signerKey);
    ASSERT_TRUE(checked);
    // Only the start and the end are compared, because the tag between them comes from the real
    // key and is not fixed.
    EXPECT_TRUE(checked->m_strText.startsWith(
        "Document contains 1 signatures:\n\nSignature 1:\nDate: 14.12.2026 10:15:00\r\nSignature Security: "))
        << checked->m_strText.toStdString();
    EXPECT_TRUE(checked->m_strText.endsWith("\r\nSignature Data was not modified.\n\r\n"));

    // An empty path, a file that does not exist, another pair's private key and the signer's
    // public key must each give exactly kCannotCheck.
    for (const QString& key : {QString(), dir.QPath("missing.pvk"), otherKey, publicKey}) {
        const std::optional<quorvix::SignatureReport> report = Read(library, signedPdf, "", key);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->m_strText, kCannotCheck) << key.toStdString();
    }

    // Pages the library refuses (a page tree that holds itself): the
    // document is not said to hold no signature.
    fixtures::WriteDeepPageTree(dir.Path("loop.pdf"), 3, fixtures::PageTreeShape::Loop);
    // A page tree that holds itself makes the library refuse the document, which must give the
    // unreadable report rather than "no signatures".
    const std::optional<quorvix::SignatureReport> damaged = Read(library, dir.QPath("loop.pdf"), "", signerKey);
    ASSERT_TRUE(damaged);
    EXPECT_FALSE(damaged->m_bReadable);
    EXPECT_EQ(damaged->m_strText, "The document could not be read, so its signatures cannot be shown.");
}

TEST(SignatureReport, FormatsOnlyTheFirstIntegerOfAPattern)
{
    struct Case {
        const char* pattern;
        const char* formatted;
    };
    // "%%" is passed over as a pair and left doubled, so "%%i" holds no integer. %s and %n are
    // left as they stand, a second integer after %d stays unformatted, and a trailing % is kept.
    const Case cases[] = {
        {"Signature %i:\n", "Signature 7:\n"},
        {"Unterschrift %d von %i", "Unterschrift 7 von %i"},
        {"%s %i %n", "%s 7 %n"},
        {"%%i signatures", "%%i signatures"},
        {"100%% and %i", "100%% and 7"},
        {"no number", "no number"},
        {"ends with %", "ends with %"},
    };
    // Every pattern gets the same number, 7, so only where it lands differs between the cases.
    for (const Case& c : cases) EXPECT_EQ(FormatOneInteger(c.pattern, 7), c.formatted) << c.pattern;
}
