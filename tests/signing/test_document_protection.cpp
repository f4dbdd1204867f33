/*
 * Tests ProtectDocument, RemoveDocumentProtection and IsDocumentProtected on fixture PDFs that
 * hold two signature records. Protecting writes an encrypted copy that withholds four permissions,
 * sets the creator and author, and adds a DocumentHash entry whose value is a 30-character
 * placeholder in plain bytes. Removing the protection needs the same password and drops that
 * entry. Every failure gives 0, leaves any existing output file as it was, and shows no box.
 */
#include "BoxRecorder.h"
#include "DocumentProtection.h"
#include "PdfFixtures.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QFile>

#include <unistd.h>

using fixtures::FixtureSpec;

namespace {

// Thirty characters, written as the name value of DocumentHash; a seal written over it must fit
// inside it.
const std::string kPlaceholder(30, 'X');

// The permissions a protected document is expected to carry: printing, copying and accessibility
// allowed, while modifying, assembling, annotating and forms are the four restrictions.
std::map<std::string, bool> Restricted()
{
    return {{"print", true},     {"copy", true},      {"accessibility", true}, {"modify", false},
            {"assemble", false}, {"annotate", false}, {"forms", false}};
}

// A document with two signature records and a title, its objects packed in
// object streams.
std::string SignedInput(const TestFolder& dir)
{
    FixtureSpec spec;
    // Object streams put the records inside packed objects, so protecting must read them out of
    // those streams.
    spec.objectStreams = true;
    spec.pages.assign(2, fixtures::FixturePage{});
    spec.info = {{"Signature1", "first record text"}, {"Signature2", "second record text"}, {"Title", "t"}};
    fixtures::WritePdf(dir.Path("in.pdf"), spec);
    return dir.Path("in.pdf");
}

}  // namespace

TEST(DocumentProtection, ProtectsKeepsRecordsAndUnprotectsWithThePassword)
{
    TestFolder dir;
    BoxRecorder boxes;
    std::string in = SignedInput(dir), locked = dir.Path("locked.pdf"), open = dir.Path("open.pdf");
    ASSERT_EQ(ProtectDocument(in.c_str(), locked.c_str(), "master"), 1);
    EXPECT_EQ(fixtures::QpdfCheck(locked, "master"), "");
    EXPECT_EQ(IsDocumentProtected(locked.c_str()), 1);

    // The locked file still opens with no password, so reading it is allowed and only the listed
    // actions are held back.
    fixtures::PdfFacts facts = fixtures::ReadPdf(locked);  // opens without a password
    EXPECT_TRUE(facts.encrypted);
    EXPECT_EQ(facts.permissions, Restricted());
    EXPECT_EQ(facts.info, (std::map<std::string, std::string>{{"Creator", "Zelvoran Signature API"},
                                                              {"Author", "Zelvoran Quorvix"},
                                                              {"Title", "t"},
                                                              {"DocumentHash", "/" + kPlaceholder},
                                                              {"Signature1", "first record text"},
                                                              {"Signature2", "second record text"}}));
    // The placeholder must appear as plain bytes in the file, unencrypted and uncompressed, for
    // the seal test below to find and overwrite it.
    EXPECT_NE(ReadFile(locked).find("/DocumentHash /" + kPlaceholder), std::string::npos);

    ASSERT_EQ(RemoveDocumentProtection(locked.c_str(), open.c_str(), "master"), 1);
    EXPECT_EQ(fixtures::QpdfCheck(open), "");
    EXPECT_EQ(IsDocumentProtected(open.c_str()), 0);
    facts = fixtures::ReadPdf(open);
    EXPECT_FALSE(facts.encrypted);
    EXPECT_EQ(facts.pages, 2);
    // After unprotecting, DocumentHash is gone while the records, the title and the two pages
    // remain.
    EXPECT_EQ(facts.info, (std::map<std::string, std::string>{{"Creator", "Zelvoran Signature API"},
                                                              {"Author", "Zelvoran Quorvix"},
                                                              {"Title", "t"},
                                                              {"Signature1", "first record text"},
                                                              {"Signature2", "second record text"}}));
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

TEST(DocumentProtection, WrongOrEmptyPasswordWritesNothing)
{
    TestFolder dir;
    BoxRecorder boxes;
    std::string in = SignedInput(dir), locked = dir.Path("locked.pdf"), out = dir.Path("out.pdf");
    ASSERT_EQ(ProtectDocument(in.c_str(), locked.c_str(), "master"), 1);
    struct Case {
        std::string input;
        const char* password;
    } cases[] = {{locked, "wrong"}, {locked, ""}, {locked, "maste"}, {in, ""}};
    for (const Case& c : cases) {
        ::unlink(out.c_str());
        EXPECT_EQ(RemoveDocumentProtection(c.input.c_str(), out.c_str(), c.password), 0) << c.password;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(out))) << c.password;
        WriteFile(out, "working copy");
        EXPECT_EQ(RemoveDocumentProtection(c.input.c_str(), out.c_str(), c.password), 0) << c.password;
        EXPECT_EQ(ReadFile(out), "working copy") << c.password;
    }
    // Protecting a protected document fails the same way.
    EXPECT_EQ(ProtectDocument(locked.c_str(), out.c_str(), "other"), 0);
    EXPECT_EQ(ReadFile(out), "working copy");
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

TEST(DocumentProtection, AnyPasswordProtectsExactlyWithTheFourRestrictions)
{
    TestFolder dir;
    std::string in = SignedInput(dir), locked = dir.Path("locked.pdf"), open = dir.Path("open.pdf");
    // The passwords hold blanks, braces, backslashes, option-like text, non-ASCII characters and
    // 127 bytes; each must work exactly as given.
    const std::string passwords[] = {"with blanks",       "{braces}", "back\\slash\\",      "x} permissions={",
                                     "} userpassword={u", "Grüße 🔒",  std::string(127, 'p')};
    for (const std::string& password : passwords) {
        ASSERT_EQ(ProtectDocument(in.c_str(), locked.c_str(), password.c_str()), 1) << password;
        EXPECT_EQ(fixtures::ReadPdf(locked).permissions, Restricted()) << password;
        EXPECT_EQ(fixtures::QpdfCheck(locked, password), "") << password;
        // Dropping the last byte also cuts the lock symbol's UTF-8 sequence in half; even that
        // near match must be refused.
        std::string shorter = password.substr(0, password.size() - 1);
        EXPECT_EQ(RemoveDocumentProtection(locked.c_str(), open.c_str(), shorter.c_str()), 0) << password;
        EXPECT_EQ(RemoveDocumentProtection(locked.c_str(), open.c_str(), password.c_str()), 1) << password;
    }
    // The encryption would cut a longer password short without a word.
    EXPECT_EQ(ProtectDocument(in.c_str(), dir.Path("long.pdf").c_str(), std::string(128, 'p').c_str()), 0);
}

TEST(DocumentProtection, EmptyPasswordWritesAnUnencryptedCopyWithThePlaceholder)
{
    TestFolder dir;
    std::string in = SignedInput(dir), out = dir.Path("out.pdf");
    // An empty password still succeeds, but writes an unencrypted copy that keeps the placeholder.
    ASSERT_EQ(ProtectDocument(in.c_str(), out.c_str(), ""), 1);
    EXPECT_EQ(fixtures::QpdfCheck(out), "");
    fixtures::PdfFacts facts = fixtures::ReadPdf(out);
    EXPECT_FALSE(facts.encrypted);
    EXPECT_EQ(facts.info.at("DocumentHash"), "/" + kPlaceholder);
    EXPECT_EQ(IsDocumentProtected(out.c_str()), 0);
    // No later rewrite carries the placeholder over.
    ASSERT_EQ(ChangeVersion(out.c_str(), dir.Path("again.pdf").c_str(), "1"), 1);
    EXPECT_EQ(fixtures::ReadPdf(dir.Path("again.pdf")).info.count("DocumentHash"), 0u);
}

TEST(DocumentProtection, TellsProtectedDocumentsWithoutABox)
{
    TestFolder dir;
    BoxRecorder boxes;
    // Builds a fixture encrypted with the given user and owner passwords, or plain when both are
    // empty optionals.
    auto make = [&](const char* name, std::optional<std::string> user, std::optional<std::string> owner) {
        FixtureSpec spec;
        spec.userPassword = user;
        spec.ownerPassword = owner;
        fixtures::WritePdf(dir.Path(name), spec);
        return dir.Path(name);
    };
    std::string ours = dir.Path("ours.pdf");
    ASSERT_EQ(ProtectDocument(make("plain.pdf", {}, {}).c_str(), ours.c_str(), "master"), 1);
    WriteFile(dir.Path("text.pdf"), "not a PDF at all");
    struct Case {
        const char* name;
        std::string path;
        int protectedResult;
    } cases[] = {
        {"unencrypted", dir.Path("plain.pdf"), 0},
        {"ours", ours, 1},
        {"user password", make("user.pdf", std::string("user"), std::string("owner")), 1},
        {"owner password empty", make("empty.pdf", std::string(""), std::string("")), 0},
        {"another producer's", SourceDir() + "/tests/fixtures/libreoffice-writer-password.pdf", 1},
        {"missing file", dir.Path("missing.pdf"), 0},
        {"not a PDF", dir.Path("text.pdf"), 0},
        {"a folder", dir.Path(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDocumentProtected(c.path.c_str()), c.protectedResult) << c.name;
    EXPECT_EQ(IsDocumentProtected(nullptr), 0);
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

// The desktop program writes its 24-character seal over the placeholder's
// bytes in the protected file; the document stays readable and whole.
TEST(DocumentProtection, SealWrittenOverThePlaceholderKeepsTheDocumentReadable)
{
    TestFolder dir;
    std::string in = SignedInput(dir), locked = dir.Path("locked.pdf"), open = dir.Path("open.pdf");
    ASSERT_EQ(ProtectDocument(in.c_str(), locked.c_str(), "master"), 1);
    std::string bytes = ReadFile(locked);
    const std::string key = "/DocumentHash /";
    std::size_t at = bytes.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::string seal = "AbCdEfGhIjKlMnOpQrStUvWx";
    // Overwrites the first 24 of the placeholder's 30 bytes, so the file keeps its length and byte
    // offsets.
    bytes.replace(at + key.size(), seal.size(), seal);
    WriteFile(locked, bytes);

    EXPECT_EQ(fixtures::QpdfCheck(locked, "master"), "");
    EXPECT_EQ(IsDocumentProtected(locked.c_str()), 1);
    fixtures::PdfFacts facts = fixtures::ReadPdf(locked, "master");
    // 30 - 24 leaves six of the placeholder's X characters after the seal, so the name reads as
    // the seal followed by XXXXXX.
    EXPECT_EQ(facts.info.at("DocumentHash"), "/" + seal + "XXXXXX");
    EXPECT_EQ(facts.info.at("Signature2"), "second record text");
    // The sealed file still unprotects with the password, and its records survive.
    ASSERT_EQ(RemoveDocumentProtection(locked.c_str(), open.c_str(), "master"), 1);
    EXPECT_EQ(fixtures::ReadPdf(open).info.at("Signature1"), "first record text");
}
