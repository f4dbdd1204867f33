#include "BoxRecorder.h"
#include "ExportArguments.h"
#include "ExportFrame.h"
#include "ExportGuard.h"
#include "FileSizeLimit.h"
#include "InsertedContent.h"
#include "PdfFixtures.h"
#include "TestFolder.h"
#include "pdfkit/Kit.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

using fixtures::FixturePage;
using fixtures::FixtureSpec;
using Info = std::map<std::string, std::string>;

namespace {

std::string Record(int n)
{
    return "record-" + std::to_string(n) + "-AbCdEfGhIjKlMnOp";
}

Info FrameInfo(std::initializer_list<std::pair<const std::string, std::string>> more = {})
{
    Info info{{"Creator", "Zelvoran Signature API"}, {"Author", "Zelvoran Quorvix"}};
    info.insert(more);
    return info;
}

// Re-saves a document with these information entries; the output's entries.
Info InfoAfterResave(const TestFolder& dir, const std::vector<std::pair<std::string, std::string>>& entries)
{
    FixtureSpec spec;
    spec.info = entries;
    fixtures::WritePdf(dir.Path("in.pdf"), spec);
    if (ChangeVersion(dir.Path("in.pdf").c_str(), dir.Path("out.pdf").c_str(), "1.4") != 1) return {{"failed", ""}};
    EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
    return fixtures::ReadPdf(dir.Path("out.pdf")).info;
}

int FilesIn(const TestFolder& dir)
{
    return static_cast<int>(QDir(dir.QPath()).entryList(QDir::Files | QDir::Hidden).size());
}

// How many objects of each /Type the file holds.
std::map<std::string, int> TypesWritten(const std::string& path)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(path.c_str());
    std::map<std::string, int> types;
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        QPDFObjectHandle type = (object.isStream() ? object.getDict() : object).getKey("/Type");
        if (type.isName()) ++types[type.getName()];
    }
    return types;
}

// A content stream object that draws a black square of 40 points at (x, y).
std::string SquareAt(int x, int y)
{
    const std::string draw = "0 g " + std::to_string(x) + " " + std::to_string(y) + " 40 40 re f";
    return "<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw + "\nendstream";
}

// The text of object (from 1) with from replaced by to.
void Replace(std::vector<std::string>& objects, int object, const std::string& from, const std::string& to)
{
    std::string& text = objects.at(object - 1);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The document rewritten by qpdf with its objects in object streams, left
// uncompressed, and then placeholder replaced by number of the same length
// in the file's bytes, so that the cross-reference still holds.
void PutInObjectStreams(const std::string& path, const std::string& placeholder, const std::string& number)
{
    ASSERT_EQ(placeholder.size(), number.size());
    {
        QPDF pdf;
        pdf.processFile(path.c_str());
        QPDFWriter writer(pdf, (path + ".streams").c_str());
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.setStreamDataMode(qpdf_s_uncompress);
        writer.setStaticID(true);
        writer.write();
    }
    std::string bytes = ReadFile(path + ".streams");
    const auto at = bytes.find(placeholder);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, number.size(), number);
    WriteFile(path, bytes);
    std::remove((path + ".streams").c_str());
}

// The same, with the document encrypted for the owner password "owner" and
// its objects each on their own.
void EncryptForOwner(const std::string& path, const std::string& placeholder, const std::string& number)
{
    ASSERT_EQ(placeholder.size(), number.size());
    {
        QPDF pdf;
        pdf.processFile(path.c_str());
        QPDFWriter writer(pdf, (path + ".locked").c_str());
        writer.setStaticID(true);
        writer.setR6EncryptionParameters("", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
        writer.write();
    }
    std::string bytes = ReadFile(path + ".locked");
    const auto at = bytes.find(placeholder);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, number.size(), number);
    WriteFile(path, bytes);
    std::remove((path + ".locked").c_str());
}

// Three pages, each with its square where the others have none: 4 under the
// top node 3, 5 and 6 under the node 10; with a signature record.
std::vector<std::string> ThreePagesUnderTwoNodes()
{
    return {"<< /Type /Catalog /Pages 3 0 R >>",
            "<< /Signature1 (" + Record(1) + ") >>",
            "<< /Type /Pages /Kids [4 0 R 10 0 R] /Count 3 /MediaBox [0 0 300 300] /Resources << >> >>",
            "<< /Type /Page /Parent 3 0 R /Contents 7 0 R >>",
            "<< /Type /Page /Parent 10 0 R /Contents 8 0 R >>",
            "<< /Type /Page /Parent 10 0 R /Contents 9 0 R >>",
            SquareAt(20, 20),
            SquareAt(120, 120),
            SquareAt(220, 220),
            "<< /Type /Pages /Parent 3 0 R /Kids [5 0 R 6 0 R] /Count 2 >>"};
}

}  // namespace

TEST(ExportFrame, CarriesRecordsUpToTheFirstMissingOrShortOne)
{
    std::vector<std::pair<std::string, std::string>> ninetyNine;
    for (int n = 1; n <= 100; ++n) ninetyNine.push_back({"Signature" + std::to_string(n), Record(n)});
    Info ninetyNineKept = FrameInfo();
    for (int n = 1; n <= 99; ++n) ninetyNineKept["Signature" + std::to_string(n)] = Record(n);

    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> in;
        Info out;
    } cases[] = {
        {"two records",
         {{"Signature1", Record(1)}, {"Signature2", Record(2)}},
         FrameInfo({{"Signature1", Record(1)}, {"Signature2", Record(2)}})},
        {"first missing", {{"Signature2", Record(2)}}, FrameInfo()},
        {"first of five characters", {{"Signature1", "abcde"}, {"Signature2", Record(2)}}, FrameInfo()},
        {"six characters are a record", {{"Signature1", "abcdef"}}, FrameInfo({{"Signature1", "abcdef"}})},
        {"characters, not bytes", {{"Signature1", "ééééé"}, {"Signature2", Record(2)}}, FrameInfo()},
        {"gap after two",
         {{"Signature1", Record(1)}, {"Signature2", Record(2)}, {"Signature4", Record(4)}},
         FrameInfo({{"Signature1", Record(1)}, {"Signature2", Record(2)}})},
        {"ninety-nine and one more", ninetyNine, ninetyNineKept},
    };
    TestFolder dir;
    BoxRecorder boxes;
    for (const Case& c : cases) EXPECT_EQ(InfoAfterResave(dir, c.in), c.out) << c.name;
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

// Pages keep their size, rotation and visible box, and look the same.
TEST(ExportFrame, CopiesEveryPageAsItLooks)
{
    TestFolder dir;
    FixtureSpec spec;
    spec.pages = {FixturePage{},
                  {{0, 0, 595, 842}, {}, 90, 300, 500},
                  {{0, 0, 612, 792}, fixtures::Box{40, 60, 500, 700}, 0, 100, 100},
                  {{0, 0, 612, 792}, fixtures::Box{40, 60, 500, 700}, 270, 200, 300}};
    fixtures::WritePdf(dir.Path("in.pdf"), spec);
    ASSERT_EQ(ChangeVersion(dir.Path("in.pdf").c_str(), dir.Path("out.pdf").c_str(), "x"), 1);
    EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
    fixtures::PdfFacts was = fixtures::ReadPdf(dir.Path("in.pdf"));
    fixtures::PdfFacts now = fixtures::ReadPdf(dir.Path("out.pdf"));
    ASSERT_EQ(now.pages, 4);
    EXPECT_EQ(now.cropBoxes[0].urx, 595);
    EXPECT_EQ(now.cropBoxes[0].ury, 842);
    EXPECT_EQ(now.rotations, was.rotations);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(now.cropBoxes[p].llx, was.cropBoxes[p].llx);
        EXPECT_EQ(now.cropBoxes[p].ury, was.cropBoxes[p].ury);
        EXPECT_EQ(fixtures::RenderPage(dir.Path("out.pdf"), p), fixtures::RenderPage(dir.Path("in.pdf"), p)) << p;
    }
}

TEST(ExportFrame, FailuresGiveZeroWithoutBoxAndLeaveTheOutputAlone)
{
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    WriteFile(dir.Path("text.pdf"), "%PDF-1.4 but nothing else");
    const std::string longPath = dir.Path(std::string(256 - dir.Path().size() - 1, 'a'));
    ASSERT_EQ(longPath.size(), 256u);
    fixtures::WritePdf(longPath, {});
    struct Case {
        const char* name;
        std::string in, out;
        const char* version;
    } cases[] = {
        {"missing input", dir.Path("missing.pdf"), dir.Path("out.pdf"), "1"},
        {"not a PDF", dir.Path("text.pdf"), dir.Path("out.pdf"), "1"},
        {"output folder missing", dir.Path("in.pdf"), dir.Path("none/out.pdf"), "1"},
        {"output is a folder", dir.Path("in.pdf"), dir.Path(), "1"},
        {"empty version", dir.Path("in.pdf"), dir.Path("out.pdf"), ""},
        {"input path over 255 bytes", longPath, dir.Path("out.pdf"), "1"},
    };
    BoxRecorder boxes;
    for (const Case& c : cases) {
        WriteFile(dir.Path("out.pdf"), "old output");
        int files = FilesIn(dir);
        EXPECT_EQ(ChangeVersion(c.in.c_str(), c.out.c_str(), c.version), 0) << c.name;
        EXPECT_EQ(ReadFile(dir.Path("out.pdf")), "old output") << c.name;
        EXPECT_EQ(FilesIn(dir), files) << c.name;
    }

    // Only a regular file or a new name is an output: a FIFO, a device or a
    // link to one is refused without being opened, and stays what it was.
    struct Node {
        const char* name;
        mode_t type;
    };
    std::vector<Node> nodes{{"fifo", S_IFIFO}, {"link-to-fifo", S_IFLNK}};
    ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(dir.Path("fifo").c_str(), dir.Path("link-to-fifo").c_str()), 0);
    // A device node of our own, where the test may make one (as root).
    if (::mknod(dir.Path("device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) nodes.push_back({"device", S_IFCHR});
    for (const Node& node : nodes) {
        EXPECT_EQ(ChangeVersion(dir.Path("in.pdf").c_str(), dir.Path(node.name).c_str(), "1"), 0) << node.name;
        struct stat st {};
        ASSERT_EQ(::lstat(dir.Path(node.name).c_str(), &st), 0) << node.name;
        EXPECT_EQ(st.st_mode & S_IFMT, node.type) << node.name;
    }
    EXPECT_EQ(QDir(dir.QPath()).entryList(QDir::Hidden | QDir::Files | QDir::System).filter(".replacing").size(), 0);
    EXPECT_EQ(ChangeVersion(nullptr, dir.Path("out.pdf").c_str(), "1"), 0);
    EXPECT_EQ(ChangeVersion(dir.Path("in.pdf").c_str(), dir.Path("out.pdf").c_str(), nullptr), 0);
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

// A page tree may list a page again and again, or list objects that are no
// page. Each page is written once, where it is first listed, and every other
// object stays what it was; however long the list, it is read in one pass.
TEST(ExportFrame, WritesEachListedPageOnceAndNothingElseAsAPage)
{
    auto refs = [](std::initializer_list<int> numbers, int times = 1) {
        std::string list;
        for (int t = 0; t < times; ++t)
            for (int n : numbers) list += std::to_string(n) + " 0 R ";
        return list;
    };
    // 4 to 6 are pages, using the font 7; 4 carries the annotation 8; 9 is a
    // node without kids; 10 to 12 are dictionaries with neither /Type nor
    // /Subtype (resources, a font map, an empty one), as is the information
    // 2; 13 is a page without /Type, with its contents 14; 15 is one with
    // neither contents nor a box of its own, a page where a node gives it one.
    auto objects = [](const std::string& kids, int count, const std::string& top = "") {
        auto page = [](int width, const std::string& more) {
            return "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 " + std::to_string(width) +
                   " 300] /Resources << /Font << /F1 7 0 R >> >>" + more + " >>";
        };
        return std::vector<std::string>{
            "<< /Type /Catalog /Pages 3 0 R >>",
            "<< /Title (Lease) /Producer (Writer) /Signature1 (a record of more than five characters) >>",
            "<< /Type /Pages /Count " + std::to_string(count) + " /Kids [" + kids + "]" + top + " >>",
            page(100, " /Annots [8 0 R]"),
            page(200, ""),
            page(300, ""),
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
            "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (note) >>",
            "<< /Type /Pages /Count 0 >>",
            "<< /Font << /F1 7 0 R >> /ProcSet [/PDF /Text] >>",
            "<< /F1 7 0 R >>",
            "<< >>",
            "<< /Parent 3 0 R /MediaBox [0 0 400 300] /Contents 14 0 R >>",
            SquareAt(20, 20),
            "<< /Parent 3 0 R /Resources << >> >>",
        };
    };
    struct Case {
        const char* name;
        std::vector<std::string> objects;
        std::vector<double> widths;
    } cases[] = {
        {"one page listed 50,000 times", objects(refs({4}, 50000), 1), {100}},
        {"pages listed again among others", objects(refs({4, 5, 4, 6, 5, 6}), 6), {100, 200, 300}},
        {"the catalog, a font, an annotation, a node without kids and a missing object",
         objects(refs({1, 4, 7, 8, 9, 5, 99}), 2),
         {100, 200}},
        {"the information, resources, a font map and an empty dictionary",
         objects(refs({4, 2, 10, 11, 12, 5}), 2),
         {100, 200}},
        {"pages without /Type", objects(refs({13, 4}), 2), {400, 100}},
        {"a page without /Type, its box from the node",
         objects(refs({4, 15}), 2, " /MediaBox [0 0 500 300]"),
         {100, 500}},
    };
    TestFolder dir;
    BoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WritePdfObjects(dir.Path("in.pdf"), c.objects);
        ASSERT_EQ(ChangeVersion(dir.Path("in.pdf").c_str(), dir.Path("out.pdf").c_str(), "1.7"), 1);
        EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
        const fixtures::PdfFacts facts = fixtures::ReadPdf(dir.Path("out.pdf"));
        const int pages = static_cast<int>(c.widths.size());
        ASSERT_EQ(facts.pages, pages);
        EXPECT_EQ(facts.countEntry, pages);
        for (int p = 0; p < pages; ++p) EXPECT_EQ(facts.cropBoxes[p].urx, c.widths[p]) << p;
        EXPECT_EQ(fixtures::ViewerPageCount(dir.Path("out.pdf")), pages);
        const std::map<std::string, int> expected{
            {"/Catalog", 1}, {"/Pages", 1}, {"/Page", pages}, {"/Font", 1}, {"/Annot", 1}};
        EXPECT_EQ(TypesWritten(dir.Path("out.pdf")), expected);
        EXPECT_EQ(facts.info.count("Title"), 1u);
    }
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

TEST(ExportFrame, ArgumentsBeyondTheirLimitsAreRefused)
{
    struct Case {
        std::optional<std::string> (*take)(const char*);
        std::size_t length;
        bool taken;
    } cases[] = {{varnodoc::PathArgument, 255, true},
                 {varnodoc::PathArgument, 256, false},
                 {varnodoc::AuthorArgument, 2047, true},
                 {varnodoc::AuthorArgument, 2048, false},
                 {varnodoc::TextArgument, 100000, true}};
    for (const Case& c : cases) {
        std::string text(c.length, 'p');
        EXPECT_EQ(c.take(text.c_str()).has_value(), c.taken) << c.length;
        EXPECT_FALSE(c.take(nullptr).has_value());
    }
}

TEST(ExportFrame, TargetPageOutsideTheDocumentGivesAPlainCopy)
{
    TestFolder dir;
    FixtureSpec spec;
    spec.pages.assign(3, FixturePage{});
    fixtures::WritePdf(dir.Path("in.pdf"), spec);
    struct Case {
        int target;
        int edits;
    } cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 0}, {-1, 0}};
    for (const Case& c : cases) {
        int edits = 0;
        varnodoc::RewriteRequest request;
        request.input = dir.Path("in.pdf");
        request.output = dir.Path("out.pdf");
        request.author = "author";
        request.targetPage = c.target;
        request.onTargetPage = [&](pdfkit::Kit& kit, int, int) {
            ++edits;
            kit.Page().Rectangle(0, 0, 10, 10);
            kit.Page().Fill();
        };
        EXPECT_EQ(varnodoc::RunRewrite(request), 1) << c.target;
        EXPECT_EQ(edits, c.edits) << c.target;
        EXPECT_EQ(fixtures::ReadPdf(dir.Path("out.pdf")).pages, 3);
        EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "") << c.target;
    }
}

// A kit error on the way shows the box with its number and function name and
// gives 0; any other exception gives 0 quietly. Neither touches the output.
TEST(ExportFrame, KitErrorsShowTheBoxOthersStayQuiet)
{
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    WriteFile(dir.Path("out.pdf"), "old output");
    BoxRecorder boxes;
    auto run = [&](std::function<void(pdfkit::Kit&, int, int)> work) {
        return varnodoc::RunExport(0, varnodoc::StandardBoxText, [&] {
            varnodoc::RewriteRequest request;
            request.input = dir.Path("in.pdf");
            request.output = dir.Path("out.pdf");
            request.targetPage = 1;
            request.onTargetPage = work;
            return varnodoc::RunRewrite(request);
        });
    };
    EXPECT_EQ(run([](pdfkit::Kit& kit, int, int) { kit.EndDocument(""); }), 0);
    EXPECT_EQ(BoxRecorder::Boxes(),
              std::vector<std::string>{"Quorvix|Common exception occurred: [2000][end_document]"});
    EXPECT_EQ(run([](pdfkit::Kit&, int, int) { throw std::runtime_error("not the kit"); }), 0);
    EXPECT_EQ(run([](pdfkit::Kit&, int, int) { throw 42; }), 0);
    EXPECT_EQ(BoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), "old output");
    EXPECT_EQ(FilesIn(dir), 2);
}

// Documents of other producers, their pages turned and cropped, look as they
// did after a rewrite and after text that draws nothing, page by page, as
// pdftoppm renders them.
TEST(ExportFrame, RealDocumentsKeepTheirPagesAsTheyLook)
{
    TestFolder dir;
    BoxRecorder boxes;
    const std::string out = dir.Path("out.pdf");
    for (const char* name : {"habibi-rotated.pdf", "imagemagick-lzw.pdf", "pdflatex-forms.pdf", "pdflatex-outline.pdf",
                             "inline-image.pdf", "annotated_pdf.pdf"}) {
        const std::string in = SourceDir() + "/tests/fixtures/" + name;
        const std::vector<fixtures::ViewerPage> shown = fixtures::ViewerPages(in);
        ASSERT_FALSE(shown.empty()) << name;
        std::vector<QImage> looks;
        for (int p = 0; p < static_cast<int>(shown.size()); ++p) looks.push_back(fixtures::RenderWithPdftoppm(in, p));
        for (const char* exportName : {"ChangeVersion", "InsertText"}) {
            SCOPED_TRACE(testing::Message() << name << " through " << exportName);
            const int result =
                exportName == std::string("ChangeVersion")
                    ? ChangeVersion(in.c_str(), out.c_str(), "1.7")
                    : InsertText(in.c_str(), out.c_str(), 10, 20, 0, 0, "Arial", 12, 0, 0, 0, 1, " ", "a");
            ASSERT_EQ(result, 1);
            EXPECT_EQ(fixtures::QpdfCheck(out), "");
            EXPECT_EQ(fixtures::ViewerPages(out), shown);
            for (int p = 0; p < static_cast<int>(shown.size()); ++p)
                EXPECT_EQ(fixtures::RenderWithPdftoppm(out, p), looks[p]) << p;
        }
    }
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

TEST(ExportFrame, KeepsFormFieldValuesAndOutlinesOfRealDocuments)
{
    TestFolder dir;
    for (const char* name : {"pdflatex-forms.pdf", "pdflatex-outline.pdf"}) {
        std::string in = SourceDir() + "/tests/fixtures/" + name;
        ASSERT_EQ(ChangeVersion(in.c_str(), dir.Path(name).c_str(), "1.7"), 1) << name;
        EXPECT_EQ(fixtures::QpdfCheck(dir.Path(name)), "") << name;
        fixtures::PdfFacts was = fixtures::ReadPdf(in), now = fixtures::ReadPdf(dir.Path(name));
        EXPECT_EQ(now.fieldValues, was.fieldValues) << name;
        EXPECT_EQ(now.outlineItems, was.outlineItems) << name;
        EXPECT_FALSE(now.hasMetadata);
    }
}

// Title, subject, keywords and the date of making belong to the user's
// document; creator, author and producer are the export's.
TEST(ExportFrame, CarriesTheDocumentsOwnDescription)
{
    using Entries = std::vector<std::pair<std::string, std::string>>;
    const Entries described = {{"Title", "Lease of the mill"},
                               {"Subject", "Übergabe"},
                               {"Keywords", "lease, mill"},
                               {"Creator", "Writer"},
                               {"CreationDate", "D:20220403173102Z"},
                               {"Author", "Ann"},
                               {"Producer", "an office suite"},
                               {"ModDate", "D:20230101000000Z"},
                               {"Signature1", Record(1)}};
    struct Case {
        const char* name;
        Entries in;
        Info out;
    } cases[] = {
        {"every entry",
         described,
         {{"Title", "Lease of the mill"},
          {"Subject", "Übergabe"},
          {"Keywords", "lease, mill"},
          {"Creator", "Zelvoran Signature API"},
          {"CreationDate", "D:20220403173102Z"},
          {"Author", "Zelvoran Quorvix"},
          {"Signature1", Record(1)}}},
        {"empty entries are not carried",
         {{"Title", ""}, {"Subject", ""}, {"Keywords", ""}, {"Creator", ""}, {"CreationDate", "D:2022"}},
         FrameInfo({{"CreationDate", "D:2022"}})},
        {"nothing to carry", {}, FrameInfo()},
    };
    TestFolder dir;
    BoxRecorder boxes;
    for (const Case& c : cases) EXPECT_EQ(InfoAfterResave(dir, c.in), c.out) << c.name;

    // Real documents from other producers keep what they said of themselves,
    // but not which program made them.
    for (const char* name : {"inline-image.pdf", "annotated_pdf.pdf", "pdflatex-outline.pdf"}) {
        std::string in = SourceDir() + "/tests/fixtures/" + name;
        ASSERT_EQ(ChangeVersion(in.c_str(), dir.Path(name).c_str(), "1.7"), 1) << name;
        EXPECT_EQ(fixtures::QpdfCheck(dir.Path(name)), "") << name;
        Info was = fixtures::ReadPdf(in).info, now = fixtures::ReadPdf(dir.Path(name)).info;
        ASSERT_TRUE(was.count("CreationDate")) << name;
        for (const char* key : {"Title", "Subject", "Keywords", "CreationDate"})
            EXPECT_EQ(now[key], was[key]) << name << " " << key;
        EXPECT_EQ(now["Creator"], "Zelvoran Signature API") << name;
        EXPECT_EQ(now["Author"], "Zelvoran Quorvix") << name;
        EXPECT_EQ(now.count("Producer"), 0u) << name;
    }
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

// On a full disk every rewrite fails as a whole: 0 and the box, the old
// output and the input as they were, to the byte, and no temporary file.
TEST(ExportFrame, AFullDiskFailsTheRewriteAndKeepsEveryFile)
{
    TestFolder dir;
    const std::string in = dir.Path("in.pdf"), out = dir.Path("out.pdf"), locked = dir.Path("locked.pdf");
    const std::string picture = dir.Path("picture.png");
    // Larger than the limit below, as the output of every rewrite of it is.
    WriteFile(in, ReadFile(SourceDir() + "/tests/fixtures/pdflatex-outline.pdf"));
    ASSERT_EQ(ProtectDocument(in.c_str(), locked.c_str(), "master"), 1);
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(picture)));
    const std::string ink = "x10y10l0x20y20l0x30y30l0x40y40l0x50y50l0x60y60l0c0n2l0";

    struct Row {
        const char* name;
        std::string input, output;
        std::function<int(const char*, const char*)> call;
    } rows[] = {
        {"ChangeVersion", in, out, [](const char* i, const char* o) { return ChangeVersion(i, o, "1.7"); }},
        {"InsertText", in, out,
         [](const char* i, const char* o) {
             return InsertText(i, o, 10, 20, 0, 0, "Arial", 12, 0, 0, 0, 1, "Text", "Ann");
         }},
        {"InsertImage", in, out,
         [&](const char* i, const char* o) { return InsertImage(i, o, picture.c_str(), 0, 10, 10, 50, 50, 1, "Ann"); }},
        {"InsertInk", in, out,
         [&](const char* i, const char* o) { return InsertInk(i, o, 1, 0, ink.c_str(), "Ann", "", ""); }},
        {"InsertInk over its own input", in, in,
         [&](const char* i, const char* o) { return InsertInk(i, o, 1, 1, ink.c_str(), "Ann", "header", ""); }},
        {"ProtectDocument", in, out, [](const char* i, const char* o) { return ProtectDocument(i, o, "master"); }},
        {"RemoveDocumentProtection", locked, out,
         [](const char* i, const char* o) { return RemoveDocumentProtection(i, o, "master"); }},
    };
    BoxRecorder boxes;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile(out, "old output");
        const std::string input = ReadFile(row.input), output = ReadFile(row.output);
        ASSERT_GT(input.size(), 8192u * 4);
        const int files = FilesIn(dir);
        BoxRecorder::Boxes().clear();
        int result = -1;
        {
            const FileSizeLimit full(8192);
            ASSERT_TRUE(full.IsSet());
            result = row.call(row.input.c_str(), row.output.c_str());
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(BoxRecorder::Boxes(),
                  std::vector<std::string>{"Quorvix|Common exception occurred: [1110][end_document]"});
        EXPECT_TRUE(ReadFile(row.input) == input) << "the input changed";
        EXPECT_TRUE(ReadFile(row.output) == output) << "the output changed";
        EXPECT_EQ(FilesIn(dir), files);
    }
    // With room again, the same rewrite is written whole.
    ASSERT_EQ(InsertInk(in.c_str(), in.c_str(), 1, 1, ink.c_str(), "Ann", "header", ""), 1);
    EXPECT_EQ(fixtures::QpdfCheck(in), "");
}

// An integer beyond 64 bits (qpdf gives up on the whole object it stands in,
// and in an object stream on every object after it) on a node's /Count, on
// a page or in its page box: viewers read it as a real and show every page,
// and every rewrite keeps every page as the viewer shows it.
TEST(ExportFrame, KeepsEveryPageWhoseObjectHoldsANumberBeyond64Bits)
{
    const std::string beyond = "99999999999999999999";
    struct Case {
        const char* name;
        int object;
        std::string from, to;
        bool objectStreams = false;
        bool viewerShowsInput = true;  // poppler shows the input's pages
        bool render = true;            // pages of a size pdftoppm can render
    } cases[] = {
        {"a node's /Count", 10, "/Count 2", "/Count " + beyond},
        {"a negative number on a page", 4, "/Contents", "/StructParents -" + beyond + " /Contents"},
        {"a page's /StructParents", 5, "/Contents", "/StructParents " + beyond + " /Contents"},
        {"a number of a page box", 5, "/Contents", "/MediaBox [0 0 300 " + beyond + "] /Contents", false, true, false},
        // The viewer takes the real for a page count it cannot hold and shows none.
        {"the top node's /Count", 3, "/Count 3", "/Count " + beyond, false, false},
        // The page's number is one digit shorter, to keep the file's offsets.
        {"a page's number in an object stream", 5, "/Contents", "/StructParents 1234567890123456789 /Contents", true},
        // The document information holds the signature records.
        {"the document information", 2, "/Signature1", "/QvRevision " + beyond + " /Signature1"},
        {"the document information in an object stream", 2, "/Signature1",
         "/QvRevision 1234567890123456789 /Signature1", true},
    };
    TestFolder dir;
    BoxRecorder boxes;
    const std::string in = dir.Path("in.pdf"), out = dir.Path("out.pdf"), edited = dir.Path("edited.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> objects = ThreePagesUnderTwoNodes();
        Replace(objects, c.object, c.from, c.to);
        fixtures::WritePdfObjects(in, objects);
        if (c.objectStreams) PutInObjectStreams(in, "1234567890123456789", "9999999999999999999");
        if (c.viewerShowsInput) {
            ASSERT_EQ(fixtures::ViewerPageCount(in), 3);
        }

        ASSERT_EQ(ChangeVersion(in.c_str(), out.c_str(), "1.7"), 1);
        EXPECT_EQ(fixtures::QpdfCheck(out), "");
        const fixtures::PdfFacts facts = fixtures::ReadPdf(out);
        EXPECT_EQ(facts.pages, 3);
        EXPECT_EQ(facts.countEntry, 3);
        EXPECT_EQ(facts.info.count("Signature1") ? facts.info.at("Signature1") : "", Record(1));
        EXPECT_EQ(fixtures::ViewerPageCount(out), 3);
        if (c.viewerShowsInput) {
            EXPECT_EQ(fixtures::ViewerPages(out), fixtures::ViewerPages(in));
        }
        for (int p = 0; c.render && p < 3; ++p) {
            const QImage page = fixtures::RenderWithPdftoppm(out, p);
            EXPECT_FALSE(page.isNull()) << p;
            if (c.viewerShowsInput) {
                EXPECT_EQ(page, fixtures::RenderWithPdftoppm(in, p)) << p;
            }
        }

        ASSERT_EQ(InsertText(in.c_str(), edited.c_str(), 10, 20, 0, 0, "Arial", 12, 0, 0, 0, 2, "Hello", "a"), 1);
        EXPECT_EQ(fixtures::ReadPdf(edited).pages, 3);
        EXPECT_EQ(fixtures::ViewerPageCount(edited), 3);
    }
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

// Where an object the page tree lists is in the file but cannot be read
// (here: an encrypted string beside such a number, whose key stays inside
// qpdf), the rewrite fails with the box and leaves its output as it was,
// instead of writing the document without that page.
TEST(ExportFrame, APageThatCannotBeReadFailsTheRewrite)
{
    struct Case {
        const char* name;
        int object;
        std::string from, more;
        int result;
    } cases[] = {
        {"a number beyond 64 bits", 5, "/Contents", "/StructParents 1234567890123456789", 1},
        {"and a string", 5, "/Contents", "/StructParents 1234567890123456789 /QvNote (a note)", 0},
        // The signature records are strings.
        {"in the document information", 2, "/Signature1", "/QvRevision 1234567890123456789", 0},
    };
    TestFolder dir;
    BoxRecorder boxes;
    const std::string in = dir.Path("in.pdf"), out = dir.Path("out.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> objects = ThreePagesUnderTwoNodes();
        Replace(objects, c.object, c.from, c.more + " " + c.from);
        fixtures::WritePdfObjects(in, objects);
        EncryptForOwner(in, "1234567890123456789", "9999999999999999999");
        WriteFile(out, "old output");
        BoxRecorder::Boxes().clear();
        EXPECT_EQ(RemoveDocumentProtection(in.c_str(), out.c_str(), "owner"), c.result);
        if (c.result == 1) {
            EXPECT_TRUE(BoxRecorder::Boxes().empty());
            EXPECT_EQ(fixtures::ReadPdf(out).pages, 3);
            EXPECT_EQ(fixtures::ViewerPageCount(out), 3);
        } else {
            EXPECT_EQ(BoxRecorder::Boxes(),
                      std::vector<std::string>{"Quorvix|Common exception occurred: [3202][open_pdi_document]"});
            EXPECT_EQ(ReadFile(out), "old output");
        }
    }
}

// The pages of the tree that /Root/Pages names, as viewers show them: never
// those of a larger tree that its /Parent leads up to.
TEST(ExportFrame, WritesThePagesOfTheTreeTheCatalogNames)
{
    // 3 lists the pages 6 and 7 and the node 4, which lists the page 5.
    auto objects = [](int named) {
        auto page = [](int parent, int width, int content) {
            return "<< /Type /Page /Parent " + std::to_string(parent) + " 0 R /MediaBox [0 0 " + std::to_string(width) +
                   " 300] /Contents " + std::to_string(content) + " 0 R >>";
        };
        return std::vector<std::string>{"<< /Type /Catalog /Pages " + std::to_string(named) + " 0 R >>",
                                        "<< /Signature1 (" + Record(1) + ") >>",
                                        "<< /Type /Pages /Kids [6 0 R 4 0 R 7 0 R] /Count 3 >>",
                                        "<< /Type /Pages /Parent 3 0 R /Kids [5 0 R] /Count 1 >>",
                                        page(4, 150, 8),
                                        page(3, 250, 8),
                                        page(3, 350, 8),
                                        SquareAt(20, 20)};
    };
    struct Case {
        const char* name;
        int named;
    } cases[] = {{"a node low in a larger tree", 4}, {"a page of a larger tree", 5}};
    TestFolder dir;
    BoxRecorder boxes;
    const std::string in = dir.Path("in.pdf"), out = dir.Path("out.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WritePdfObjects(in, objects(c.named));
        ASSERT_EQ(fixtures::ViewerPageCount(in), 1);
        ASSERT_EQ(ChangeVersion(in.c_str(), out.c_str(), "1.7"), 1);
        EXPECT_EQ(fixtures::QpdfCheck(out), "");
        const fixtures::PdfFacts facts = fixtures::ReadPdf(out);
        ASSERT_EQ(facts.pages, 1);
        EXPECT_EQ(facts.countEntry, 1);
        EXPECT_EQ(facts.cropBoxes[0].urx, 150);
        EXPECT_EQ(fixtures::ViewerPages(out), fixtures::ViewerPages(in));
        EXPECT_EQ(fixtures::RenderWithPdftoppm(out, 0), fixtures::RenderWithPdftoppm(in, 0));
    }
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

// A page whose /Parent names another node than the one that lists it, or
// none, shows what the nodes listing it give: their resources (its font),
// page boxes and rotation. So does every rewrite of it, whether the tree is
// kept or written anew, and text placed on it lands in the page it shows.
TEST(ExportFrame, PagesTakeWhatTheNodesListingThemGive)
{
    auto objects = [](const std::string& parent, const std::string& kids) {
        const std::string draw = "BT /F1 30 Tf 80 300 Td (Inherited) Tj ET 0 g 100 100 40 40 re f";
        return std::vector<std::string>{
            "<< /Type /Catalog /Pages 3 0 R >>",
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
            "<< /Type /Pages /Kids [" + kids +
                "] /Count 1 /Resources << /Font << /F1 2 0 R >> >> /MediaBox [0 0 400 600] /CropBox [50 50 350 500] "
                "/Rotate 90 >>",
            "<< /Type /Pages /Kids [] /Count 0 /MediaBox [0 0 595 842] /Resources << >> >>",
            "<< /Type /Page " + parent + " /Contents 6 0 R >>",
            "<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw + "\nendstream"};
    };
    struct Case {
        const char* name;
        std::string parent;
        std::string kids;
    } cases[] = {
        {"another node as /Parent", "/Parent 4 0 R", "5 0 R"},
        {"no /Parent", "", "5 0 R"},
        // A kid that is no page has the tree written anew whatever else it holds.
        {"another node as /Parent, beside a font", "/Parent 4 0 R", "5 0 R 2 0 R"},
        {"no /Parent, beside a font", "", "5 0 R 2 0 R"},
    };
    TestFolder dir;
    BoxRecorder boxes;
    const std::string in = dir.Path("in.pdf"), out = dir.Path("out.pdf");
    // Where the text lands on a page shown as large that holds its own box.
    FixtureSpec plain;
    plain.pages[0].media = {0, 0, 450, 300};
    fixtures::WritePdf(in, plain);
    ASSERT_EQ(InsertText(in.c_str(), out.c_str(), 10, 20, 0, 0, "Arial", 12, 0, 0, 0, 1, "Hello", "a"), 1);
    const std::vector<FoundWord> placed = WordsOnPage(out, 0);
    ASSERT_EQ(placed.size(), 1u);
    const QRectF helloOnAPlainPage = placed[0].box;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WritePdfObjects(in, objects(c.parent, c.kids));
        const std::vector<fixtures::ViewerPage> shown = fixtures::ViewerPages(in);
        ASSERT_EQ(shown, (std::vector<fixtures::ViewerPage>{{450, 300, 90}}));
        const QImage looks = fixtures::RenderWithPdftoppm(in, 0);

        ASSERT_EQ(ChangeVersion(in.c_str(), out.c_str(), "1.7"), 1);
        EXPECT_EQ(fixtures::QpdfCheck(out), "");
        EXPECT_EQ(fixtures::ViewerPages(out), shown);
        EXPECT_EQ(fixtures::RenderWithPdftoppm(out, 0), looks);

        // A blank draws nothing: the page looks as it did.
        ASSERT_EQ(InsertText(in.c_str(), out.c_str(), 10, 20, 0, 0, "Arial", 12, 0, 0, 0, 1, " ", "a"), 1);
        EXPECT_EQ(fixtures::ViewerPages(out), shown);
        EXPECT_EQ(fixtures::RenderWithPdftoppm(out, 0), looks);

        ASSERT_EQ(InsertText(in.c_str(), out.c_str(), 10, 20, 0, 0, "Arial", 12, 0, 0, 0, 1, "Hello", "a"), 1);
        std::map<QString, QRectF> words;
        for (const FoundWord& word : WordsOnPage(out, 0)) words[word.text] = word.box;
        ASSERT_EQ(words.size(), 2u);
        EXPECT_TRUE(words.count("Inherited"));
        EXPECT_EQ(words["Hello"], helloOnAPlainPage);
    }
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}
