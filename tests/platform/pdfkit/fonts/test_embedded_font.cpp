/*
 * Checks embedded fonts end to end: lines are laid out with TextLineOperators, the fonts are
 * finished and named in the page's /Font dictionary, and the written file goes through qpdf,
 * pdftotext and pdffonts. The same document must not be drawn on after Finish, so each test lays
 * out every line first. Smaller tests pin down the ToUnicode CMap text, the split of a line into
 * runs by which face covers each character, and how faces with CFF outlines are embedded.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "EmbeddedFont.h"
#include "FontMatcher.h"
#include "PdfTools.h"
#include "TestFolder.h"
#include "TextLine.h"
#include "ToUnicodeCMap.h"

namespace {

std::unique_ptr<pdfkit::EmbeddedFont> FontFor(QPDF& pdf, const char* name)
{
    // A null result means no face matches the name or the face file could not be loaded, so
    // callers assert on it before use.
    const auto location = pdfkit::MatchFace(pdfkit::ParseFontName(name));
    if (!location) return nullptr;
    auto face = pdfkit::FontFace::Load(*location);
    if (!face) return nullptr;
    return std::make_unique<pdfkit::EmbeddedFont>(pdf, std::move(face));
}

}  // namespace

TEST(EmbeddedFont, WrittenLinesComeBackAsTheSameText)
{
    TestFolder folder;
    auto pdf = BlankDocument();
    auto regular = FontFor(*pdf, "Arial,Normal");
    auto bold = FontFor(*pdf, "Arial,Bold,Italic");
    ASSERT_TRUE(regular && bold);

    const QStringList lines = {"Zürich", "Ελληνικά", "Кириллица", "AVAWA office ffi", "Façade — naïve"};
    std::string content;
    // Lines go down from y 778 in 14-point steps: 778, 764, 750, 736, 722, and the bold line at
    // 708.
    double y = 778;
    for (const QString& line : lines) {
        content += pdfkit::TextLineOperators(*regular, "F1", 12, {0, 0.5, 1}, 33, y, line);
        y -= 14;
    }
    // The bold font draws under /F2, so the dictionary built below must use the same names the
    // operators refer to with Tf.
    content += pdfkit::TextLineOperators(*bold, "F2", 10, {}, 33, y, "Bold\nItalic");
    // Each font is finished only after all of its lines have been laid out, and before its
    // FontObject is put in the dictionary.
    regular->Finish();
    bold->Finish();
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/F1", regular->FontObject());
    fonts.replaceKey("/F2", bold->FontObject());
    DrawOnFirstPage(*pdf, content, fonts, {});
    const std::string path = folder.Path("text.pdf");
    WriteDocument(*pdf, path);

    EXPECT_EQ(RunTool("qpdf", {"--check", QString::fromStdString(path)}).exitCode, 0);

    const ToolResult text = RunTool("pdftotext", {QString::fromStdString(path), "-"});
    ASSERT_EQ(text.exitCode, 0);
    // A control character shows as a space.
    EXPECT_EQ(text.out.trimmed(), (lines + QStringList{"Bold Italic"}).join('\n'));

    const ToolResult fontList = RunTool("pdffonts", {QString::fromStdString(path)});
    ASSERT_EQ(fontList.exitCode, 0);
    // Each match is one embedded subset: a six-capital tag and '+', then CID TrueType, Identity-H,
    // and yes for embedded, subset and ToUnicode; the name after the tag is captured.
    const QRegularExpression embeddedSubset(R"(^[A-Z]{6}\+(\S+)\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes)",
                                            QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = embeddedSubset.globalMatch(fontList.out); it.hasNext();) names << it.next().captured(1);
    // Sorted so the check does not depend on the order pdffonts lists the fonts; Arial is expected
    // to come out as the Liberation Sans face it was matched to.
    names.sort();
    EXPECT_EQ(names, (QStringList{"LiberationSans", "LiberationSans-BoldItalic"})) << fontList.out.toStdString();
}

TEST(EmbeddedFont, LineOperatorsPlaceBaselineStartInColour)
{
    auto pdf = BlankDocument();
    auto font = FontFor(*pdf, "Arial,Normal");
    ASSERT_TRUE(font);
    const std::string ops = pdfkit::TextLineOperators(*font, "F1", 12, {0, 0.5, 1}, 33, 778, "AV");
    EXPECT_NE(ops.find("\n0 0.5 1 rg\n"), std::string::npos) << ops;
    EXPECT_NE(ops.find("\n/F1 12 Tf\n"), std::string::npos) << ops;
    EXPECT_NE(ops.find("\n1 0 0 1 33 778 Tm\n"), std::string::npos) << ops;
    // The kerning of A and V moves V closer: a positive TJ number between the glyphs.
    const QRegularExpression kerned(R"(\[<([0-9A-F]{4})> ([0-9.]+) <([0-9A-F]{4})>\] TJ)");
    const auto match = kerned.match(QString::fromStdString(ops));
    ASSERT_TRUE(match.hasMatch()) << ops;
    EXPECT_GT(match.captured(2).toDouble(), 0);
}

TEST(ToUnicodeCMap, KeepsItsFormat)
{
    const std::string expected =
        "/CIDInit /ProcSet findresource begin\n"
        "12 dict begin\n"
        "begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n"
        "/CMapType 2 def\n"
        "1 begincodespacerange\n"
        "<0000> <FFFF>\n"
        "endcodespacerange\n"
        "2 beginbfchar\n"
        "<0024> <0041>\n"
        "<04D2> <00660069>\n"
        "endbfchar\n"
        "endcmap\n"
        "CMapName currentdict /CMap defineresource pop\n"
        "end\n"
        "end\n";
    // Glyph 36 maps to A (0041) and glyph 1234 (04D2) to the two code units of "fi"; glyph 7 maps
    // to an empty string and is left out, so the block says 2.
    EXPECT_EQ(pdfkit::ToUnicodeCMap({{36, u"A"}, {1234, u"fi"}, {7, u""}}), expected);

    std::map<uint32_t, std::u16string> many;
    for (uint32_t glyph = 1; glyph <= 150; ++glyph) many[glyph] = std::u16string(1, u'x');
    const std::string cmap = pdfkit::ToUnicodeCMap(many);
    // Entries go out in blocks of at most 100: 150 glyphs give one block of 100 and one of 50.
    EXPECT_NE(cmap.find("100 beginbfchar\n"), std::string::npos);
    EXPECT_NE(cmap.find("50 beginbfchar\n"), std::string::npos);
}

TEST(TextLine, SplitsWhereTheChosenFaceLacksACharacter)
{
    // The chosen face has ASCII only; a fallback (font 1) has everything but the snowman.
    auto chosenHas = [](char32_t c) { return c < 0x80; };
    // Returning -1 means no fallback font has the character.
    auto fallbackFor = [](char32_t c) { return c == U'\u2603' ? -1 : 1; };
    using Runs = std::vector<std::pair<int, QString>>;
    struct Case {
        QString line;
        Runs runs;
    } cases[] = {
        {"", {}},
        {"abc", {{0, "abc"}}},
        {"a\u2713b", {{0, "a"}, {1, "\u2713"}, {0, "b"}}},
        {"\u2713 \u2713", {{1, "\u2713 \u2713"}}},
        {" \u2713", {{0, " "}, {1, "\u2713"}}},
        {"\u00e9\u0301x", {{1, "\u00e9\u0301"}, {0, "x"}}},
        {"\u2603x", {{0, "\u2603x"}}},
        {QString::fromUcs4(U"a\U0001F600b"), {{0, "a"}, {1, QString::fromUcs4(U"\U0001F600")}, {0, "b"}}},
    };
    for (const Case& c : cases) {
        Runs runs;
        for (const auto& run : pdfkit::SplitByCoverage(c.line, chosenHas, fallbackFor))
            runs.push_back({run.font, run.text});
        EXPECT_EQ(runs, c.runs) << c.line.toStdString();
    }
}

TEST(EmbeddedFont, CffFacesGoInAsOpenTypeFontFiles)
{
    TestFolder folder;
    auto pdf = BlankDocument();
    auto font = FontFor(*pdf, "Nimbus Sans,Normal");
    ASSERT_TRUE(font);
    // The test only means something for a face with CFF outlines, so a TrueType match skips it.
    if (font->Face().HasTrueTypeOutlines()) GTEST_SKIP() << "no face with CFF outlines installed";

    const std::string content = pdfkit::TextLineOperators(*font, "F1", 12, {}, 33, 778, "Nimbus Zürich AVAWA");
    font->Finish();
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/F1", font->FontObject());
    DrawOnFirstPage(*pdf, content, fonts, {});
    const std::string path = folder.Path("cff.pdf");
    WriteDocument(*pdf, path);

    EXPECT_EQ(RunTool("qpdf", {"--check", QString::fromStdString(path)}).exitCode, 0);
    EXPECT_EQ(RunTool("pdftotext", {QString::fromStdString(path), "-"}).out.trimmed(), "Nimbus Zürich AVAWA");
    const QString fontList = RunTool("pdffonts", {QString::fromStdString(path)}).out;
    // "CID Type 0C (OT)" is what pdffonts shows for CFF outlines embedded as an OpenType font
    // file.
    EXPECT_TRUE(fontList.contains(
        QRegularExpression(R"([A-Z]{6}\+NimbusSans-Regular\s+CID Type 0C \(OT\)\s+Identity-H\s+yes\s+yes\s+yes)")))
        << fontList.toStdString();
}
