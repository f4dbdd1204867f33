// The signature report: its text for every count, for two signatures, for
// long and short security texts, for missing queries and for texts that hold
// markup, and the one-number formatting of translated patterns.
#include "FakeSigningLibrary.h"
#include "LanguageTexts.h"
#include "RecordingDocumentMessages.h"
#include "SignatureReport.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using quorvix::FormatOneInteger;

namespace {

std::optional<quorvix::SignatureReport> Read(FakeSigningLibrary& fake, const QString& password = "pw")
{
    return quorvix::BuildSignatureReport(fake, "/w/tp.pdf", password, "/keys/k.pvk",
                                         [](const QString& key) { return quorvix::BuiltInMessage(key); });
}

const QString kTag = "ABCDEFGHIJKLMNOPQRSTUVWXY";

}  // namespace

TEST(SignatureReport, TellsEachSignatureAsTheQueriesAnswer)
{
    using Arrange = std::function<void(FakeSigningLibrary&)>;
    const QString none = "Document does not contain any signatures.";
    struct Case {
        const char* what;
        Arrange arrange;
        std::optional<QString> report;
        bool readable = true;  // the library could open the document
    };
    const Case cases[] = {
        {"no signature", [](FakeSigningLibrary& f) { f.results["GetSignaturesCount"] = 0; }, none},
        {"unreadable document", [](FakeSigningLibrary& f) { f.results["GetSignaturesCount"] = -1; }, none, false},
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
        {"security text of 40 characters",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             f.results["IsSignatureValid"] = 0;
             f.texts["GetSignatureChecksum"] = QString(40, 'e');
         },
         "Document contains 1 signatures:\n\nSignature 1:\nDate: 14.12.2026 10:15\r\nSignature Security: " +
             QString(40, 'e') + "\r\nSignature Data was modified.\n\r\n"},
        // A longer text is no tag: INVALID, and no validity line.
        {"security text of 41 characters",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             f.results["IsSignatureValid"] = 0;
             f.texts["GetSignatureChecksum"] = QString(41, 'e');
         },
         "Document contains 1 signatures:\n\nSignature 1:\nDate: 14.12.2026 10:15\r\nSignature Security: "
         "INVALID\r\n\r\n"},
        {"validity missing",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             f.missing.insert("IsSignatureValid");
         },
         "Document contains 1 signatures:\n\nSignature 1:\nDate: 14.12.2026 10:15\r\nSignature Security: " + kTag +
             "\r\n\r\n"},
        {"date and security missing",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             f.missing.insert("GetSignatureDate");
             f.missing.insert("GetSignatureChecksum");
         },
         "Document contains 1 signatures:\n\nSignature 1:\nSignature Data was not modified.\n\r\n"},
        {"a null date and a throwing check",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             f.texts["GetSignatureDate"] = QString();
             f.throwing.insert("IsSignatureValid");
         },
         "Document contains 1 signatures:\n\nSignature 1:\nDate: \r\nSignature Security: " + kTag +
             "\r\nSignature Data was modified.\n\r\n"},
        // Markup from a document is text; the box shows it as such.
        {"a date holding markup",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 1;
             f.texts["GetSignatureDate"] = "<b>14.12.2026</b>";
         },
         "Document contains 1 signatures:\n\nSignature 1:\nDate: <b>14.12.2026</b>\r\nSignature Security: " + kTag +
             "\r\nSignature Data was not modified.\n\r\n"},
    };
    for (const Case& c : cases) {
        FakeSigningLibrary fake;
        fake.results["GetSignaturesCount"] = 2;
        fake.results["IsSignatureValid"] = 1;
        fake.texts["GetSignatureDate"] = "14.12.2026 10:15";
        fake.texts["GetSignatureChecksum"] = kTag;
        c.arrange(fake);
        const std::optional<quorvix::SignatureReport> report = Read(fake);
        EXPECT_EQ(report ? std::optional(report->m_strText) : std::nullopt, c.report) << c.what;
        if (report) {
            EXPECT_EQ(report->m_bReadable, c.readable) << c.what;
        }
    }
}

TEST(SignatureReport, QueriesEachSignatureWithThePasswordAndKeyFile)
{
    FakeSigningLibrary fake;
    fake.results["GetSignaturesCount"] = 2;
    Read(fake, "secret");
    ASSERT_EQ(fake.CallNames(),
              (QStringList{"GetSignaturesCount", "GetSignatureDate", "GetSignatureChecksum", "IsSignatureValid",
                           "GetSignatureDate", "GetSignatureChecksum", "IsSignatureValid"}));
    EXPECT_EQ(fake.calls[0].args, (QStringList{"/w/tp.pdf", "secret"}));
    EXPECT_EQ(fake.calls[4].args, (QStringList{"/w/tp.pdf", "2", "secret", "/keys/k.pvk"}));
}

TEST(SignatureReport, FormatsOnlyTheFirstIntegerOfAPattern)
{
    struct Case {
        const char* pattern;
        const char* formatted;
    };
    const Case cases[] = {
        {"Signature %i:\n", "Signature 7:\n"},
        {"Unterschrift %d von %i", "Unterschrift 7 von %i"},
        {"%s %i %n", "%s 7 %n"},
        {"%%i signatures", "%%i signatures"},
        {"100%% and %i", "100%% and 7"},
        {"no number", "no number"},
        {"ends with %", "ends with %"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatOneInteger(c.pattern, 7), c.formatted) << c.pattern;
}
