/*
 * End-to-end tests of InsertInk on fixture PDFs. It returns 1 on success and 0 on failure. The
 * tests check several things: the ink operators it adds to the chosen page, the rendered pixels,
 * and the numbering of "SignatureN" records carried over and added. A stored record must open to
 * header, ink, kind and tag. The document's own Info entries must be kept, and a full set of 99
 * numbers must be refused. Failures must leave the output untouched, and cases with nothing
 * drawable must produce a copy without curves.
 */
#include "InkTestSupport.h"
#include "PageOperations.h"
#include "PdfFixtures.h"
#include "SignatureRecord.h"
#include "SignatureTag.h"
#include "TestFolder.h"
#include "TextNumber.h"
#include "varnodoc/varnodoc.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <map>
#include <set>

namespace {

using inkfixtures::ContentOperation;

// The operations of a page that draw ink: colours, cap, width, paths.
std::vector<ContentOperation> InkOperations(const std::string& path, int page)
{
    // Only these operators are kept, so the fixture page's own grey square does not count as ink.
    static const std::set<std::string> kInk = {"rg", "RG", "J", "w", "m", "c", "S"};
    std::vector<ContentOperation> ink;
    for (ContentOperation& op : inkfixtures::PageOperations(path, page))
        if (kInk.count(op.op)) ink.push_back(std::move(op));
    return ink;
}

std::map<int, std::string> Records(const std::string& path, const std::string& password = {})
{
    std::map<int, std::string> records;
    for (const auto& [key, value] : fixtures::ReadPdf(path, password).info)
        if (key.rfind("Signature", 0) == 0) records[quorvix::TextToLong(std::string_view(key).substr(9))] = value;
    return records;
}

class InsertInkTest : public ::testing::Test {
protected:
    std::string Document(const std::string& name, std::vector<std::pair<std::string, std::string>> info = {},
                         int pages = 1)
    {
        fixtures::FixtureSpec spec;
        spec.pages.assign(std::size_t(pages), fixtures::FixturePage{});
        spec.info = std::move(info);
        const std::string path = folder.Path(name);
        fixtures::WritePdf(path, spec);
        return path;
    }

    TestFolder folder;
};

// Six points in stroke 0, with header colour 255 (red) and pen width 3.
const std::string kSixPoints = "x100y100l0x110y105l0x120y110l0x130y115l0x140y120l0x150y125l0c255n3l0";

TEST_F(InsertInkTest, DrawsTheStrokesAsCurvesOnTheTargetPageOnly)
{
    const std::string in = Document("in.pdf", {}, 2);
    const std::string out = folder.Path("out.pdf");
    ASSERT_EQ(InsertInk(in.c_str(), out.c_str(), 2, 0, kSixPoints.c_str(), "Ann", "", ""), 1);

    // Black is set first, then the stroke's red. Pen width 3 gives line width 2, and y is flipped
    // against the page height of 842. The sixth point is not drawn.
    const std::vector<ContentOperation> expected = {
        {"rg", {0, 0, 0}}, {"RG", {0, 0, 0}},  // black before the first stroke
        {"rg", {1, 0, 0}}, {"RG", {1, 0, 0}}, {"J", {1}},
        {"w", {2}},        {"m", {100, 742}}, {"c", {100, 742, 110, 737, 120, 732}},
        {"S", {}},         {"m", {120, 732}}, {"c", {120, 732, 130, 727, 140, 722}},
        {"S", {}},
    };
    EXPECT_EQ(InkOperations(out, 2), expected);
    EXPECT_TRUE(InkOperations(out, 1).empty());
    EXPECT_EQ(fixtures::QpdfCheck(out), "");
    const auto facts = fixtures::ReadPdf(out);
    EXPECT_EQ(facts.pages, 2);
    EXPECT_EQ(facts.info.at("Author"), "Ann");
    EXPECT_EQ(facts.info.at("Creator"), "Zelvoran Signature API");
}

TEST_F(InsertInkTest, InkIsVisibleWhereItWasDrawn)
{
    const std::string in = Document("in.pdf");
    const std::string out = folder.Path("out.pdf");
    // A red line of pen width 7 from (200, 300) to (440, 300), top-down points.
    const std::string ink = inkfixtures::LineInk(7, 200, 300, 40, 0, 0x0000FF, 7);
    ASSERT_EQ(InsertInk(in.c_str(), out.c_str(), 1, 0, ink.c_str(), "", "", ""), 1);
    EXPECT_EQ(fixtures::QpdfCheck(out), "");

    const QImage page = fixtures::RenderPage(out, 0);
    ASSERT_FALSE(page.isNull());
    // One pixel per point, so image row 300 is the stroke's y as given in the ink.
    ASSERT_EQ(page.height(), 842);
    // The curves end at the fifth point (360); the last two points are not drawn.
    for (int x : {205, 260, 300, 355}) {
        const QColor c = page.pixelColor(x, 300);
        EXPECT_GT(c.red(), 200) << "x " << x;
        EXPECT_LT(c.green(), 80) << "x " << x;
    }
    // With a width of 6, the pixels 10 above and below the line stay white, and so does x 420,
    // past the last drawn curve.
    for (QPoint blank : {QPoint(300, 310), QPoint(300, 290), QPoint(420, 300)})
        EXPECT_EQ(page.pixelColor(blank), QColor(Qt::white)) << blank.x() << "," << blank.y();
}

TEST_F(InsertInkTest, NumbersTheNewRecordAfterTheCarriedOnes)
{
    const std::string s1 = inkfixtures::RecordValue(1), s2 = inkfixtures::RecordValue(2),
                      s3 = inkfixtures::RecordValue(3);
    // Records carry over only as an unbroken run from Signature1, and the new record takes the
    // next number. With flag 0 no record is added. An entry too short to be a record stops the run
    // at once.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> info;
        int recordFlag;
        std::map<int, std::string> carried;  // expected besides the new record
        int newNumber;                       // 0: no new record
    } cases[] = {
        {"two records", {{"Signature1", s1}, {"Signature2", s2}}, 1, {{1, s1}, {2, s2}}, 3},
        {"a gap ends the carried records", {{"Signature1", s1}, {"Signature3", s3}}, 1, {{1, s1}}, 2},
        {"no records", {}, 1, {}, 1},
        {"flag 0 keeps exactly the carried", {{"Signature1", s1}, {"Signature2", s2}}, 0, {{1, s1}, {2, s2}}, 0},
        {"a short first entry carries nothing", {{"Signature1", "short"}, {"Signature2", s2}}, 1, {}, 1},
    };
    for (const auto& c : cases) {
        const std::string in = Document("in.pdf", c.info);
        const std::string out = folder.Path("out.pdf");
        ASSERT_EQ(InsertInk(in.c_str(), out.c_str(), 1, c.recordFlag, kSixPoints.c_str(), "", "head", ""), 1) << c.name;
        std::map<int, std::string> records = Records(out);
        if (c.newNumber) {
            ASSERT_EQ(records.count(c.newNumber), 1u) << c.name;
            EXPECT_GT(records[c.newNumber].size(), 5u) << c.name;
            records.erase(c.newNumber);
        }
        EXPECT_EQ(records, c.carried) << c.name;
        EXPECT_EQ(fixtures::QpdfCheck(out), "") << c.name;
    }
}

TEST_F(InsertInkTest, StoredRecordOpensToHeaderInkKindAndTag)
{
    const auto keys = inkfixtures::MakeKeyFiles(folder.Path(), "signer", 7);
    const std::string in = Document("in.pdf");
    const std::string out = folder.Path("out.pdf");
    const std::string header = "14.12.2026 10:22:05";
    // The CRLF line end is kept in the sealed plaintext exactly as it was passed.
    const std::string ink = kSixPoints + "\r\n";  // stored as received, line end included
    ASSERT_EQ(InsertInk(in.c_str(), out.c_str(), 1, 1, ink.c_str(), "", header.c_str(), keys.privatePath.c_str()), 1);

    const auto records = Records(out);
    ASSERT_EQ(records.size(), 1u);
    const auto opened = varnodoc::OpenRecord(records.at(1), keys.privatePath);
    ASSERT_EQ(opened.outcome, varnodoc::RecordOutcome::Opened);
    const std::string tagged = header + "::" + ink + "::";
    // The tag is recomputed on the same text with the same key and cut at the comma, just as the
    // stored record holds it.
    std::string kindAndTag = varnodoc::MakeSignatureTag(tagged, std::string_view(keys.privatePath));
    kindAndTag = kindAndTag.substr(0, kindAndTag.find(','));
    EXPECT_EQ(kindAndTag.substr(0, 13), "Private Key::");
    EXPECT_EQ(opened.plaintext, tagged + kindAndTag);
}

TEST_F(InsertInkTest, SigningKeepsTheDocumentsOwnDescription)
{
    const auto keys = inkfixtures::MakeKeyFiles(folder.Path(), "signer", 7);
    const std::string in = SourceDir() + "/tests/fixtures/inline-image.pdf";
    const std::string out = folder.Path("out.pdf");
    ASSERT_EQ(InsertInk(in.c_str(), out.c_str(), 1, 1, kSixPoints.c_str(), "Ann", "14.12.2026 10:22:05",
                        keys.privatePath.c_str()),
              1);
    auto was = fixtures::ReadPdf(in).info, now = fixtures::ReadPdf(out).info;
    // Title, Subject and CreationDate are kept unchanged, while Creator and Author are replaced.
    for (const char* key : {"Title", "Subject", "CreationDate"}) EXPECT_EQ(now[key], was.at(key)) << key;
    EXPECT_NE(was.at("Creator"), "Zelvoran Signature API");
    EXPECT_EQ(now.at("Creator"), "Zelvoran Signature API");
    EXPECT_EQ(now.at("Author"), "Ann");
    EXPECT_EQ(Records(out).size(), 1u);
}

TEST_F(InsertInkTest, RefusesARecordWhenAllNumbersAreTaken)
{
    std::vector<std::pair<std::string, std::string>> info;
    // Signature1 through Signature99 use every number, so a new record has none left and is
    // refused. No output file is written and no box is shown.
    for (int n = 1; n <= 99; ++n) info.emplace_back("Signature" + std::to_string(n), inkfixtures::RecordValue(n));
    const std::string in = Document("full.pdf", info);
    const std::string out = folder.Path("out.pdf");

    inkfixtures::BoxCatcher boxes;
    EXPECT_EQ(InsertInk(in.c_str(), out.c_str(), 1, 1, kSixPoints.c_str(), "", "head", ""), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(boxes.Texts().empty());

    // Ink without a record still goes on, and keeps all 99.
    ASSERT_EQ(InsertInk(in.c_str(), out.c_str(), 1, 0, kSixPoints.c_str(), "", "head", ""), 1);
    EXPECT_EQ(Records(out).size(), 99u);
}

TEST_F(InsertInkTest, FailuresLeaveTheOutputAsItWas)
{
    const std::string in = Document("in.pdf");
    const struct {
        const char* name;
        std::string input;
        std::string output;
        std::string ink;
        const char* box;  // nullptr: no box
    } cases[] = {
        {"no stroke in the ink", in, folder.Path("out.pdf"), "x5y6x7y8",
         "Common exception occurred: [2010][end_document]"},
        {"empty ink", in, folder.Path("out.pdf"), "", "Common exception occurred: [2010][end_document]"},
        {"missing input", folder.Path("none.pdf"), folder.Path("out.pdf"), kSixPoints, nullptr},
        {"output folder missing", in, folder.Path("no/out.pdf"), kSixPoints, nullptr},
    };
    for (const auto& c : cases) {
        // The output is written as "previous" before each case. A failing call must leave it
        // unchanged.
        WriteFile(folder.Path("out.pdf"), "previous");
        inkfixtures::BoxCatcher boxes;
        EXPECT_EQ(InsertInk(c.input.c_str(), c.output.c_str(), 1, 1, c.ink.c_str(), "", "head", ""), 0) << c.name;
        EXPECT_EQ(ReadFile(folder.Path("out.pdf")), "previous") << c.name;
        // Ink with no stroke shows one box starting with the given text. A missing input or a
        // missing output folder fails without a box.
        if (c.box) {
            ASSERT_EQ(boxes.Texts().size(), 1u) << c.name;
            EXPECT_EQ(boxes.Texts()[0].rfind(c.box, 0), 0u) << c.name << ": " << boxes.Texts()[0];
        } else {
            EXPECT_TRUE(boxes.Texts().empty()) << c.name;
        }
    }
}

TEST_F(InsertInkTest, CopiesWithoutDrawingWhenNothingCanBeDrawnThere)
{
    const std::string in = Document("in.pdf");
    const struct {
        const char* name;
        int page;
        std::string ink;
    } cases[] = {
        {"page 0", 0, kSixPoints},
        {"page beyond the last", 2, kSixPoints},
        {"strokes of fewer than 5 points", 1, "x10y20l0x11y22l0x30y5l1c0n2l0c255n3l1"},
    };
    // Page 0, a page past the end, and strokes of fewer than five points still succeed. The output
    // is a valid file with no curve operators.
    for (const auto& c : cases) {
        const std::string out = folder.Path("out.pdf");
        ASSERT_EQ(InsertInk(in.c_str(), out.c_str(), c.page, 0, c.ink.c_str(), "", "", ""), 1) << c.name;
        for (const ContentOperation& op : InkOperations(out, 1)) EXPECT_NE(op.op, "c") << c.name;
        EXPECT_EQ(fixtures::QpdfCheck(out), "") << c.name;
    }
}

}  // namespace
