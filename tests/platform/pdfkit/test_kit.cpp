/*
 * Tests the kit's import path end to end: documents are read with OpenPdiDocument, their pages
 * copied onto new pages, drawn on, and written with EndDocument, then the output is checked with
 * qpdf, read back with the fixture helpers or rendered. The order BeginDocument, OpenPdiDocument,
 * BeginPageExt, OpenPdiPage, FitPdiPage, drawing, ClosePdiPage, EndPageExt, EndDocument is kept in
 * every test. Cases cover page counting and page trees, passwords, error policy, drawing in the
 * visible frame, what is kept or dropped from the input, encryption and assembling pages out of
 * order.
 */
#include "PdfFixtures.h"
#include "TestFolder.h"
#include "pdfkit/Kit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>

using fixtures::FixturePage;
using fixtures::FixtureSpec;
using pdfkit::Kit;
using pdfkit::KitError;

namespace {

std::string Fixture(const std::string& name)
{
    // Fixture files are read from the source tree's tests/fixtures folder.
    return SourceDir() + "/tests/fixtures/" + name;
}

// Every page of input copied whole, drawing on top of page drawOn (from 1).
void CopyAll(Kit& kit, const std::string& input, const std::string& output, const std::string& begin = {},
             const std::string& open = {}, int drawOn = 0)
{
    // The return policy makes failing calls give -1 so the ASSERTs below can report the kit's
    // message; a failing ASSERT returns from this helper only.
    kit.SetParameter("errorpolicy", "return");
    ASSERT_EQ(kit.BeginDocument(output, begin), 1) << kit.GetErrmsg();
    int doc = kit.OpenPdiDocument(input, open);
    ASSERT_NE(doc, -1) << kit.GetErrmsg();
    // The page count comes from the kit, which counts the pages in the tree rather than trusting
    // /Count, so a lying entry does not change the loop.
    int count = static_cast<int>(kit.GetPdiValue("/Root/Pages/Count", doc, -1, 0));
    for (int p = 1; p <= count; ++p) {
        kit.BeginPageExt(20, 20, "");
        int page = kit.OpenPdiPage(doc, p, "");
        ASSERT_NE(page, -1);
        kit.FitPdiPage(page, 0, 0, "adjustpage");
        // drawOn 0, the default, never matches since pages start at 1.
        if (p == drawOn) {
            // A red square in the visible page's lower left corner.
            kit.Page().SetColorRgb(pdfkit::PaintTarget::Fill, 1, 0, 0);
            kit.Page().Rectangle(0, 0, 30, 30);
            kit.Page().Fill();
        }
        kit.ClosePdiPage(page);
        kit.EndPageExt("");
    }
    kit.EndDocument("");
    kit.ClosePdi(doc);
}

// true when node's /Count and those of all nodes below it state the pages
// that lie below them.
bool CountsAreTrue(QPDFObjectHandle node, long long& pages)
{
    // A kid without /Kids counts as a page; an inner node is checked by recursion, which adds its
    // pages to below.
    long long below = 0;
    QPDFObjectHandle kids = node.getKey("/Kids");
    for (int i = 0; i < kids.getArrayNItems(); ++i)
        if (!kids.getArrayItem(i).hasKey("/Kids"))
            ++below;
        else if (!CountsAreTrue(kids.getArrayItem(i), below))
            return false;
    pages += below;
    // Example: a root with one page and an inner node of two gets below = 1 + 2 = 3 and must state
    // /Count 3.
    return node.getKey("/Count").isInteger() && node.getKey("/Count").getIntValue() == below;
}

// Three pages, the last two under an inner node that claims five and hands
// its MediaBox down to them.
void WriteNestedTreeWithFalseInnerCount(const std::string& path)
{
    FixtureSpec spec;
    spec.pages.assign(3, FixturePage{});
    fixtures::WritePdf(path, spec);
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    QPDFObjectHandle inner =
        pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Pages /Count 5 /MediaBox [0 0 300 400] >>"));
    inner.replaceKey("/Kids", QPDFObjectHandle::newArray({pages[1], pages[2]}));
    inner.replaceKey("/Parent", root);
    for (int i : {1, 2}) {
        pages[i].removeKey("/MediaBox");
        pages[i].replaceKey("/Parent", inner);
    }
    root.replaceKey("/Kids", QPDFObjectHandle::newArray({pages[0], inner}));
    // The page list is rebuilt so qpdf sees the hand-edited tree.
    pdf.updateAllPagesCache();
    // The writer keeps the name's pointer until it writes.
    const std::string nested = path + ".nested";
    QPDFWriter writer(pdf, nested.c_str());
    writer.write();
    // pdf was read from path, so the result goes to a second file that then replaces it.
    std::rename(nested.c_str(), path.c_str());
}

bool IsRed(QRgb c)
{
    // Thresholds leave room for the smoothing of a rendered page.
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

bool IsBlack(QRgb c)
{
    return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}

}  // namespace

TEST(Kit, CountsPagesFromThePageTreeNotItsCountEntry)
{
    TestFolder dir;
    FixtureSpec spec;
    spec.pages.assign(3, FixturePage{});
    // The root's /Count says 7 for a file of 3 pages.
    spec.lieAboutCount = 7;
    fixtures::WritePdf(dir.Path("in.pdf"), spec);
    Kit kit;
    int doc = kit.OpenPdiDocument(dir.Path("in.pdf"), "");
    EXPECT_EQ(kit.GetPdiValue("/Root/Pages/Count", doc, -1, 0), 3);
}

// Viewers believe /Count: a written tree states the pages it holds, whatever
// the input's tree claimed, and pages keep what they inherited.
TEST(Kit, WritesAPageTreeThatCountsItsPages)
{
    TestFolder dir;
    FixtureSpec lying;
    lying.pages.assign(3, FixturePage{});
    // The largest int as the root's /Count.
    lying.lieAboutCount = 2147483647;
    fixtures::WritePdf(dir.Path("root.pdf"), lying);
    WriteNestedTreeWithFalseInnerCount(dir.Path("inner.pdf"));
    for (const char* name : {"root.pdf", "inner.pdf"}) {
        SCOPED_TRACE(name);
        Kit kit;
        CopyAll(kit, dir.Path(name), dir.Path("out.pdf"), "", "", 2);
        EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
        QPDF out;
        out.processFile(dir.Path("out.pdf").c_str());
        long long counted = 0;
        EXPECT_TRUE(CountsAreTrue(out.getRoot().getKey("/Pages"), counted));
        EXPECT_EQ(counted, 3);
        EXPECT_EQ(fixtures::ViewerPageCount(dir.Path("out.pdf")), 3);
        const fixtures::PdfFacts was = fixtures::ReadPdf(dir.Path(name)), now = fixtures::ReadPdf(dir.Path("out.pdf"));
        ASSERT_EQ(now.cropBoxes.size(), 3u);
        for (int p = 0; p < 3; ++p) {
            // The inner file's last two pages took their box from the inner node, so matching
            // boxes show that the output kept what the pages inherited.
            EXPECT_EQ(now.cropBoxes[p].urx, was.cropBoxes[p].urx) << p;
            EXPECT_EQ(now.cropBoxes[p].ury, was.cropBoxes[p].ury) << p;
        }
    }
}

TEST(Kit, OpensForImportOnlyWithOwnerAccess)
{
    TestFolder dir;
    struct Case {
        const char* name;
        std::optional<std::string> user, owner;
        const char* password;
        bool opens;
    } cases[] = {
        {"plain", {}, {}, "", true},
        {"owner password empty", std::string(""), std::string(""), "", true},
        {"protected, no password", std::string(""), std::string("master"), "", false},
        {"protected, master", std::string(""), std::string("master"), "master", true},
        {"protected, wrong", std::string(""), std::string("master"), "nope", false},
        {"user password, none given", std::string("user"), std::string("master"), "", false},
        {"user password, user given", std::string("user"), std::string("master"), "user", false},
        {"user password, master given", std::string("user"), std::string("master"), "master", true},
    };
    for (const Case& c : cases) {
        FixtureSpec spec;
        spec.userPassword = c.user;
        spec.ownerPassword = c.owner;
        std::string path = dir.Path(std::string(c.name) + ".pdf");
        fixtures::WritePdf(path, spec);
        Kit kit;
        kit.SetParameter("errorpolicy", "return");
        // The password option is only given when the case has one, and BracedString quotes it.
        std::string options = *c.password ? "password " + pdfkit::BracedString(c.password) : "";
        int doc = kit.OpenPdiDocument(path, options);
        // Import needs owner access: a user password alone is refused, while an owner password
        // that is empty or given opens.
        EXPECT_EQ(doc != -1, c.opens) << c.name;
        if (!c.opens) {
            EXPECT_EQ(kit.GetErrnum(), pdfkit::kErrMasterPassword) << c.name;
            EXPECT_NE(kit.GetErrmsg().find("wrong or missing master password"), std::string::npos) << c.name;
            EXPECT_EQ(kit.GetApiname(), "open_pdi_document");
        }
        // The quick check, without the page tree, answers the same.
        Kit check;
        check.SetParameter("errorpolicy", "return");
        // CheckPdiAccess returns 1 or -1 and sets the same error number as a failed open.
        EXPECT_EQ(check.CheckPdiAccess(path, options), c.opens ? 1 : -1) << c.name;
        if (!c.opens) {
            EXPECT_EQ(check.GetErrnum(), pdfkit::kErrMasterPassword) << c.name;
        }
    }
}

TEST(Kit, ReturnPolicyGivesMinusOneWhereTheDefaultThrows)
{
    TestFolder dir;
    WriteFile(dir.Path("not.pdf"), "hello, this is text");
    struct Case {
        std::string path;
        int number;
    } cases[] = {{dir.Path("missing.pdf"), pdfkit::kErrOpenInput},
                 {dir.Path("not.pdf"), pdfkit::kErrDamagedInput},
                 {dir.Path(), pdfkit::kErrOpenInput}};
    for (const Case& c : cases) {
        Kit returning;
        returning.SetParameter("errorpolicy", "return");
        EXPECT_EQ(returning.OpenPdiDocument(c.path, ""), -1) << c.path;
        EXPECT_EQ(returning.GetErrnum(), c.number) << c.path;
        // The same kit is reused, so the error number checked here comes from CheckPdiAccess.
        EXPECT_EQ(returning.CheckPdiAccess(c.path, ""), -1) << c.path;
        EXPECT_EQ(returning.GetErrnum(), c.number) << c.path;
        // With the default policy the same failures throw KitError carrying the number and the
        // function name.
        Kit throwing;
        try {
            throwing.OpenPdiDocument(c.path, "");
            ADD_FAILURE() << c.path;
        } catch (const KitError& e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.ApiName(), "open_pdi_document");
        }
    }
    Kit kit;
    kit.SetParameter("errorpolicy", "return");
    EXPECT_EQ(kit.BeginDocument(dir.Path("no/such/folder/out.pdf"), ""), -1);
    EXPECT_EQ(kit.GetErrnum(), pdfkit::kErrCreateOutput);
    // The folder itself cannot be created as an output file.
    EXPECT_EQ(kit.BeginDocument(dir.Path(), ""), -1);
}

TEST(Kit, CallsOutOfScopeThrowWithTheFunctionName)
{
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    Kit kit;
    kit.SetParameter("errorpolicy", "return");
    ASSERT_EQ(kit.BeginDocument(dir.Path("out.pdf"), ""), 1);
    // Scope errors throw even under the return policy.
    try {
        kit.EndDocument("");  // no page
        ADD_FAILURE();
    } catch (const KitError& e) {
        EXPECT_EQ(e.Number(), pdfkit::kErrEmptyDocument);
        EXPECT_EQ(e.ApiName(), "end_document");
    }
    kit.BeginPageExt(20, 20, "");
    try {
        kit.EndDocument("");  // a page still begun
        ADD_FAILURE();
    } catch (const KitError& e) {
        EXPECT_EQ(e.Number(), pdfkit::kErrScope);
        EXPECT_EQ(e.ApiName(), "end_document");
    }
    int doc = kit.OpenPdiDocument(dir.Path("in.pdf"), "");
    // A page number beyond the fixture's pages returns -1 under the return policy.
    EXPECT_EQ(kit.OpenPdiPage(doc, 2, ""), -1);
    EXPECT_EQ(kit.GetErrnum(), pdfkit::kErrPageNumber);
    // These two reads throw even though the policy is set to return.
    EXPECT_THROW(kit.GetPdiValue("/Root/Outlines", doc, -1, 0), KitError);
    EXPECT_THROW(kit.GetPdiParameter("/Root/Info", doc, -1, 0), KitError);
}

// New content lands in the visible page's frame: the red square sits in the
// lower left corner a viewer shows, whatever /Rotate and the CropBox say, and
// the page's own mark stays where it was.
TEST(Kit, DrawsOnTopInTheVisiblePageFrame)
{
    TestFolder dir;
    struct Case {
        const char* name;
        FixturePage page;
    } cases[] = {
        {"plain", {{0, 0, 400, 600}, {}, 0}},
        {"rotated 90", {{0, 0, 400, 600}, {}, 90}},
        {"rotated 180", {{0, 0, 400, 600}, {}, 180}},
        {"rotated 270", {{0, 0, 400, 600}, {}, 270}},
        {"offset crop", {{0, 0, 400, 600}, fixtures::Box{50, 80, 350, 500}, 0}},
        {"offset crop rotated", {{0, 0, 400, 600}, fixtures::Box{50, 80, 350, 500}, 90}},
        {"negative media box", {{-200, -300, 200, 300}, {}, 270}},
    };
    for (const Case& c : cases) {
        FixtureSpec spec;
        spec.pages = {c.page};
        // The page's own mark is drawn at the centre of its media box.
        spec.pages[0].markX = (c.page.media.llx + c.page.media.urx) / 2;
        spec.pages[0].markY = (c.page.media.lly + c.page.media.ury) / 2;
        std::string in = dir.Path(std::string(c.name) + ".pdf");
        std::string out = dir.Path(std::string(c.name) + " out.pdf");
        fixtures::WritePdf(in, spec);
        Kit kit;
        CopyAll(kit, in, out, {}, {}, 1);
        EXPECT_EQ(fixtures::QpdfCheck(out), "") << c.name;

        QImage before = fixtures::RenderPage(in, 0);
        QImage after = fixtures::RenderPage(out, 0);
        ASSERT_FALSE(after.isNull()) << c.name;
        // The added square must not change the rendered page's size.
        ASSERT_EQ(after.size(), before.size()) << c.name;
        int w = after.width(), h = after.height();
        // Image rows run top down, so h - 5 is near the bottom edge; points at 5 and 25 lie inside
        // the 30-point square and 40 outside it.
        EXPECT_TRUE(IsRed(after.pixel(5, h - 5))) << c.name;
        EXPECT_TRUE(IsRed(after.pixel(25, h - 25))) << c.name;
        EXPECT_FALSE(IsRed(after.pixel(40, h - 40))) << c.name;
        EXPECT_FALSE(IsRed(after.pixel(w - 5, 5))) << c.name;
        // Everywhere else the page looks as it did, its own mark included.
        int changed = 0, black = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                black += IsBlack(before.pixel(x, y));
                // Pixels in the 32 x 32 bottom left corner are left out, since the square changes
                // them.
                changed += (x > 32 || y < h - 32) && after.pixel(x, y) != before.pixel(x, y);
            }
        // Over 100 black pixels shows the mark was rendered, so the unchanged count is not met by
        // an empty page.
        EXPECT_GT(black, 100) << c.name;
        EXPECT_EQ(changed, 0) << c.name;
    }
}

TEST(Kit, KeepsFormsOutlinesAndLinksButNotTheOldInformation)
{
    TestFolder dir;
    for (const char* name : {"pdflatex-forms.pdf", "pdflatex-outline.pdf"}) {
        std::string out = dir.Path(name);
        Kit kit;
        CopyAll(kit, Fixture(name), out);
        EXPECT_EQ(fixtures::QpdfCheck(out), "") << name;
        fixtures::PdfFacts was = fixtures::ReadPdf(Fixture(name));
        fixtures::PdfFacts now = fixtures::ReadPdf(out);
        EXPECT_EQ(now.pages, was.pages);
        EXPECT_EQ(now.outlineItems, was.outlineItems);
        EXPECT_EQ(now.fieldValues, was.fieldValues);
        // The output carries no information dictionary entries from the input.
        EXPECT_TRUE(now.info.empty()) << name;
    }
    // These two checks show the fixtures do have outline items and field values, so the equalities
    // above are not met by empty lists.
    EXPECT_GT(fixtures::ReadPdf(dir.Path("pdflatex-outline.pdf")).outlineItems, 0);
    EXPECT_FALSE(fixtures::ReadPdf(dir.Path("pdflatex-forms.pdf")).fieldValues.empty());
}

TEST(Kit, WritesInformationInOrderAndDropsXmpMetadata)
{
    TestFolder dir;
    FixtureSpec spec;
    spec.info = {{"Title", "old"}, {"Producer", "someone"}};
    spec.xmpMetadata = true;
    // The input keeps its objects in object streams and the output is written with optimize=true.
    spec.objectStreams = true;
    fixtures::WritePdf(dir.Path("in.pdf"), spec);

    Kit kit;
    kit.SetParameter("errorpolicy", "return");
    ASSERT_EQ(kit.BeginDocument(dir.Path("out.pdf"), "optimize=true"), 1);
    kit.SetInfo("Creator", "me");
    kit.SetInfo("Author", "Zoë");
    kit.SetInfoName("Seal", "XXXX");
    // A name with a space is refused with a KitError.
    EXPECT_THROW(kit.SetInfoName("Bad", "a b"), KitError);
    int doc = kit.OpenPdiDocument(dir.Path("in.pdf"), "");
    EXPECT_EQ(kit.GetPdiParameter("/Info/Title", doc, -1, 0), "old");
    // A missing key reads as an empty string.
    EXPECT_EQ(kit.GetPdiParameter("/Info/Missing", doc, -1, 0), "");
    kit.BeginPageExt(20, 20, "");
    kit.FitPdiPage(kit.OpenPdiPage(doc, 1, ""), 0, 0, "adjustpage");
    kit.EndPageExt("");
    kit.EndDocument("");

    fixtures::PdfFacts facts = fixtures::ReadPdf(dir.Path("out.pdf"));
    EXPECT_EQ(facts.info,
              (std::map<std::string, std::string>{{"Creator", "me"}, {"Author", "Zoë"}, {"Seal", "/XXXX"}}));
    EXPECT_FALSE(facts.hasMetadata);
    EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
    // Outside any object stream, so its keys stand in the file's bytes.
    EXPECT_NE(ReadFile(dir.Path("out.pdf")).find("/Seal /XXXX"), std::string::npos);
}

TEST(Kit, EncryptsWithTheMasterPasswordAndRestrictions)
{
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    // The password holds a brace, spaces, a backslash and a non-ASCII letter, so BracedString must
    // quote it for the option parser to keep it whole.
    const std::string password = "x} permissions={ \\ é";
    Kit kit;
    CopyAll(kit, dir.Path("in.pdf"), dir.Path("out.pdf"),
            "masterpassword=" + pdfkit::BracedString(password) + " permissions={nomodify noassemble noannots noforms}");
    EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf"), password), "");
    fixtures::PdfFacts facts = fixtures::ReadPdf(dir.Path("out.pdf"));  // empty user password
    EXPECT_TRUE(facts.encrypted);

    Kit reader;
    reader.SetParameter("errorpolicy", "return");
    // The output opens with an empty user password, but import still needs the master password.
    EXPECT_EQ(reader.OpenPdiDocument(dir.Path("out.pdf"), ""), -1);
    EXPECT_NE(reader.OpenPdiDocument(dir.Path("out.pdf"), "password " + pdfkit::BracedString(password)), -1);

    Kit refused;
    // Permissions without a master password are refused, as is an unknown permission word.
    EXPECT_THROW(refused.BeginDocument(dir.Path("x.pdf"), "permissions={nomodify}"), KitError);
    EXPECT_THROW(refused.BeginDocument(dir.Path("x.pdf"), "masterpassword=a permissions={noway}"), KitError);
}

TEST(Kit, LeavesAnExistingOutputUntouchedUntilTheDocumentEnds)
{
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    WriteFile(dir.Path("out.pdf"), "the old output");
    {
        Kit kit;
        ASSERT_EQ(kit.BeginDocument(dir.Path("out.pdf"), ""), 1);
        int doc = kit.OpenPdiDocument(dir.Path("in.pdf"), "");
        kit.BeginPageExt(20, 20, "");
        kit.FitPdiPage(kit.OpenPdiPage(doc, 1, ""), 0, 0, "adjustpage");
        // While the document is open, the old output is still there.
        EXPECT_EQ(ReadFile(dir.Path("out.pdf")), "the old output");
    }  // abandoned
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), "the old output");
    // Two files, in.pdf and out.pdf, counting hidden ones, so nothing else is left behind in the
    // folder.
    EXPECT_EQ(QDir(dir.QPath()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    Kit kit;
    CopyAll(kit, dir.Path("in.pdf"), dir.Path("out.pdf"));
    EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
    EXPECT_EQ(QDir(dir.QPath()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Pages in any order, twice, from a second document or begun blank: each
// output page is what was placed on it.
TEST(Kit, AssemblesPagesFromAnyPlaceInAnyOrder)
{
    TestFolder dir;
    FixtureSpec a, b;
    auto sized = [](double width, double height, int rotate) {
        FixturePage page;
        page.media = {0, 0, width, height};
        page.rotate = rotate;
        // Each page gets its mark near its lower left corner.
        page.markX = page.markY = 10;
        return page;
    };
    a.pages = {sized(100, 200, 0), sized(300, 400, 0)};
    b.pages = {sized(500, 600, 90)};
    fixtures::WritePdf(dir.Path("a.pdf"), a);
    fixtures::WritePdf(dir.Path("b.pdf"), b);
    Kit kit;
    ASSERT_EQ(kit.BeginDocument(dir.Path("out.pdf"), ""), 1);
    int docA = kit.OpenPdiDocument(dir.Path("a.pdf"), "");
    int docB = kit.OpenPdiDocument(dir.Path("b.pdf"), "");
    auto place = [&](int doc, int number) {
        kit.BeginPageExt(20, 20, "");
        int page = kit.OpenPdiPage(doc, number, "");
        kit.FitPdiPage(page, 0, 0, "adjustpage");
        // After adjustpage the current frame has the width of the imported page.
        EXPECT_EQ(kit.CurrentFrame().Width(), kit.GetPdiValue("width", doc, page, 0));
        kit.Page().Rectangle(0, 0, 5, 5);
        kit.Page().Fill();
        kit.ClosePdiPage(page);
        kit.EndPageExt("");
    };
    // Page 2 of a is placed twice, and b's page comes after them.
    place(docA, 2);
    place(docA, 1);
    place(docA, 2);
    place(docB, 1);
    // A blank page that is begun and ended with nothing on it keeps the 50 x 60 it was given.
    kit.BeginPageExt(50, 60, "");
    kit.EndPageExt("");
    kit.ClosePdi(docB);  // the output keeps what it placed
    kit.EndDocument("");
    EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
    fixtures::PdfFacts facts = fixtures::ReadPdf(dir.Path("out.pdf"));
    ASSERT_EQ(facts.pages, 5);
    // The widths follow the order placed: a2, a1, a2, b1 and the blank page.
    double widths[] = {300, 100, 300, 500, 50};
    for (int p = 0; p < 5; ++p) EXPECT_EQ(facts.cropBoxes[p].urx, widths[p]) << p;
    // b's page keeps its rotation of 90, while its box width stays the unrotated 500.
    EXPECT_EQ(facts.rotations[3], 90);
}
