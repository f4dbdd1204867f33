/*
 * Tests the InsertText export end to end. Each test writes a fixture PDF and calls InsertText
 * through Insert with a TextCall whose defaults describe a 12-point black Arial "A" on page 1. It
 * then inspects the output: text matrices and fill colour in the added content stream, and
 * embedded fonts and extracted text via the pdffonts, pdftotext and fc-match tools run as child
 * processes. A BoxRecorder in scope collects shown message boxes, so tests can require none or
 * exactly one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

#include "BoxRecorder.h"
#include "InsertLayout.h"
#include "InsertedContent.h"
#include "PdfFixtures.h"
#include "TestFolder.h"
#include "varnodoc/varnodoc.h"

namespace {

constexpr COLORREF_T kBlack = 0;

// Every field has a usable default, so a test names only the arguments it examines and Insert(dir,
// {}) is already a complete call.
struct TextCall {
    int left = 10, top = 20, right = 80, bottom = 60;
    const char* face = "Arial";
    int size = 12, bold = 0, italic = 0;
    COLORREF_T colour = kBlack;
    int page = 1;
    std::string text = "A";
};

// Resolves both file names inside the test folder and always passes "Jane Roe" as author; returns
// InsertText's result, which the tests expect as 1 on success and 0 on failure.
int Insert(const TestFolder& dir, const TextCall& c, const char* in = "in.pdf", const char* out = "out.pdf")
{
    return InsertText(dir.Path(in).c_str(), dir.Path(out).c_str(), c.left, c.top, c.right, c.bottom, c.face, c.size,
                      c.bold, c.italic, c.colour, c.page, c.text.c_str(), "Jane Roe");
}

// The (x, y) operands of every text matrix in the added content.
std::vector<std::pair<double, double>> LineOrigins(const std::string& content)
{
    std::vector<std::pair<double, double>> origins;
    // Only identity-scaled matrices match, so a line written with any rotation or scaling would
    // not be counted as a line origin.
    static const QRegularExpression tm(R"(1 0 0 1 (-?[0-9.]+) (-?[0-9.]+) Tm)");
    for (auto it = tm.globalMatch(QString::fromStdString(content)); it.hasNext();) {
        auto m = it.next();
        origins.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return origins;
}

// Keeps only pdffonts rows for subset-embedded CID TrueType fonts in Identity-H with embedding,
// subsetting and a Unicode map all "yes", and drops the six-letter subset prefix; a font written
// any other way is left out, so the comparisons fail.
std::vector<std::string> EmbeddedFontNames(const std::string& path)
{
    QProcess process;
    process.start("pdffonts", {QString::fromStdString(path)});
    // After the 60-second wait the output is read as it is; a tool that never started gives an
    // empty list.
    process.waitForFinished(60000);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<std::string> names;
    static const QRegularExpression line(R"(^[A-Z]{6}\+(\S+)\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes)",
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(out); it.hasNext();) names.push_back(it.next().captured(1).toStdString());
    return names;
}

QString PdfToText(const std::string& path)
{
    QProcess process;
    process.start("pdftotext", {QString::fromStdString(path), "-"});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The face fontconfig itself offers for a pattern such as "Face:bold".
std::string SubstituteFace(const QString& pattern)
{
    QProcess process;
    // The format string prints only the PostScript name, the same form pdffonts reports, so the
    // two can be compared directly.
    process.start("fc-match", {"-f", "%{postscriptname}", pattern});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).toStdString();
}

}  // namespace

TEST(InsertText, PlacesEachLineAtItsBaseline)
{
    // Worked from the cases: at size 12, lines sit 14 points apart (778, 764, 750); an empty line
    // keeps its slot; a trailing CRLF adds no line; a bare LF does not split; empty text writes no
    // matrix at all.
    struct Case {
        TextCall call;
        std::vector<std::pair<double, double>> origins;
    } cases[] = {
        {{.text = "A"}, {{33, 778}}},
        {{.text = "A\r\nB\r\nC"}, {{33, 778}, {33, 764}, {33, 750}}},
        {{.text = "A\r\n\r\nB"}, {{33, 778}, {33, 750}}},
        {{.text = "A\r\n"}, {{33, 778}}},
        {{.text = "A\nB"}, {{33, 778}}},
        {{.text = ""}, {}},
        {{.left = 0, .top = 0, .size = 10, .text = "A"}, {{5, 836}}},
        // The box's right and bottom edges change nothing.
        {{.right = 5, .bottom = 500, .text = "A\r\nB\r\nC"}, {{33, 778}, {33, 764}, {33, 750}}},
    };
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    BoxRecorder boxes;
    // Every case reuses in.pdf and overwrites out.pdf, so each check sees only that case's output.
    for (const Case& c : cases) {
        ASSERT_EQ(Insert(dir, c.call), 1) << c.call.text;
        EXPECT_EQ(LineOrigins(AddedContent(dir.Path("out.pdf"), 0)), c.origins) << c.call.text;
        EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "") << c.call.text;
    }
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

TEST(InsertText, PopplerFindsTheWordsOnTheirBaselines)
{
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    ASSERT_EQ(Insert(dir, {.text = "Alpha\r\nBeta\r\nGamma"}), 1);
    const auto words = WordsOnPage(dir.Path("out.pdf"), 0);
    ASSERT_EQ(words.size(), 3u);
    const double baselines[] = {778, 764, 750};
    for (size_t i = 0; i < words.size(); ++i) {
        // Poppler's box runs from the font's ascent to its descent around the baseline.
        const double baselineFromTop = 842 - baselines[i];
        EXPECT_NEAR(words[i].box.left(), 33, 1.0) << words[i].text.toStdString();
        EXPECT_GT(words[i].box.bottom(), baselineFromTop) << words[i].text.toStdString();
        EXPECT_LT(words[i].box.bottom(), baselineFromTop + 0.3 * 12) << words[i].text.toStdString();
        EXPECT_LT(words[i].box.top(), baselineFromTop - 0.6 * 12) << words[i].text.toStdString();
    }
}

TEST(InsertText, WritesInTheColourAsTwoDecimalOptions)
{
    // The colour's low byte is red, then green, then blue, and the high byte is ignored:
    // 0x00FF8000 gives red 0x00 as 0.00, green 0x80 as 0.50 and blue 0xFF as 1.00.
    EXPECT_EQ(varnodoc::TextFitOptions(0x00FF8000), "position=left fillcolor={rgb 0.00 0.50 1.00}");
    EXPECT_EQ(varnodoc::TextFitOptions(0xAA0000FF), "position=left fillcolor={rgb 1.00 0.00 0.00}");

    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    ASSERT_EQ(Insert(dir, {.colour = 0x00FF8000}), 1);
    // In the content stream the same colour appears with trailing zeros dropped.
    EXPECT_NE(AddedContent(dir.Path("out.pdf"), 0).find("\n0 0.5 1 rg\n"), std::string::npos);
}

TEST(InsertText, EachStylePicksItsFace)
{
    struct Case {
        int bold, italic;
        const char* fontName;
        const char* embedded;
    } cases[] = {
        {0, 0, "Arial,Normal", "LiberationSans"},        {1, 0, "Arial,Bold", "LiberationSans-Bold"},
        {0, 1, "Arial,Italic", "LiberationSans-Italic"}, {1, 1, "Arial,Bold,Italic", "LiberationSans-BoldItalic"},
        {-1, 0, "Arial,Normal", "LiberationSans"},       {-1, 5, "Arial,Italic", "LiberationSans-Italic"},
    };
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    for (const Case& c : cases) {
        EXPECT_EQ(varnodoc::TextFontName("Arial", c.bold, c.italic), c.fontName);
        ASSERT_EQ(Insert(dir, {.bold = c.bold, .italic = c.italic, .text = "Styled"}), 1);
        EXPECT_EQ(EmbeddedFontNames(dir.Path("out.pdf")), std::vector<std::string>{c.embedded}) << c.fontName;
    }
}

// fontconfig offers its nearest face for any name: text in a face that is not
// installed is written, embedded, in that face, and no message is shown.
TEST(InsertText, AFaceThatIsNotInstalledWritesInItsSubstitute)
{
    struct Case {
        int bold, italic;
        QString pattern;
    } cases[] = {{0, 0, "Zq Face Nowhere"}, {1, 1, "Zq Face Nowhere:bold:italic"}};
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    BoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        // The expected face comes from fc-match with the same pattern, so the test holds whatever
        // fonts are installed; an empty answer would make the comparison meaningless.
        const std::string substitute = SubstituteFace(c.pattern);
        ASSERT_FALSE(substitute.empty());
        ASSERT_EQ(Insert(dir, {.face = "Zq Face Nowhere", .bold = c.bold, .italic = c.italic, .text = "Substituted"}),
                  1);
        EXPECT_EQ(EmbeddedFontNames(dir.Path("out.pdf")), std::vector<std::string>{substitute});
        EXPECT_EQ(PdfToText(dir.Path("out.pdf")).trimmed(), "Substituted");
    }
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

TEST(InsertText, TextComesBackWordForWordInAnyScript)
{
    TestFolder dir;
    fixtures::FixtureSpec spec;
    spec.pages = {fixtures::FixturePage{}, fixtures::FixturePage{}};
    fixtures::WritePdf(dir.Path("in.pdf"), spec);
    ASSERT_EQ(Insert(dir, {.page = 2, .text = "Zürich\r\nΕλληνικά\r\nКириллица\r\nœuvre ﬁn 12,50 €\r\nChecked ✓ too"}),
              1);
    const std::string out = dir.Path("out.pdf");
    EXPECT_EQ(fixtures::QpdfCheck(out), "");
    EXPECT_EQ(fixtures::ReadPdf(out).pages, 2);
    // Page numbers are 1-based, so page 2 is index 1 and the first page stays untouched.
    EXPECT_EQ(AddedContent(out, 0), "");
    // pdftotext separates pages with form feeds, and each CRLF in the input returns as a newline.
    const QStringList pages = PdfToText(out).split('\f');
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages[0].trimmed(), "");
    EXPECT_EQ(pages[1].trimmed(), "Zürich\nΕλληνικά\nКириллица\nœuvre ﬁn 12,50 €\nChecked ✓ too");
    // The check mark is not in the chosen face: the closest face that has it draws it.
    auto fonts = EmbeddedFontNames(out);
    std::sort(fonts.begin(), fonts.end());
    EXPECT_EQ(fonts, (std::vector<std::string>{"DejaVuSans", "LiberationSans"}));
}

TEST(InsertText, PageOutsideTheDocumentGivesAPlainCopy)
{
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    // 0 and -1 fall below the single page and 2 beyond it; each still returns 1 with no content
    // and no font added.
    for (int page : {0, 2, -1}) {
        ASSERT_EQ(Insert(dir, {.page = page, .text = "A"}), 1) << page;
        EXPECT_EQ(AddedContent(dir.Path("out.pdf"), 0), "") << page;
        EXPECT_TRUE(EmbeddedFontNames(dir.Path("out.pdf")).empty()) << page;
    }
}

TEST(InsertText, BadPathsAndSizesFailWithoutOutput)
{
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    BoxRecorder boxes;
    // A missing input and an unwritable output each fail quietly, with no box shown.
    EXPECT_EQ(Insert(dir, {}, "missing.pdf", "a.pdf"), 0);
    EXPECT_EQ(Insert(dir, {}, "in.pdf", "no/such/folder/b.pdf"), 0);
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
    // A size the kit refuses is a kit error: the box names the failing function.
    EXPECT_EQ(Insert(dir, {.size = 0}, "in.pdf", "c.pdf"), 0);
    EXPECT_EQ(BoxRecorder::Boxes(), std::vector<std::string>{"Quorvix|Common exception occurred: [2030][setfont]"});
    // Neither failed call leaves its output file behind.
    EXPECT_FALSE(QFile::exists(dir.QPath("a.pdf")) || QFile::exists(dir.QPath("c.pdf")));
}
