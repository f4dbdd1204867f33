// The kit's text and picture calls, driven the way the exports drive them.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <functional>

#include "PdfFixtures.h"
#include "TestFolder.h"
#include "pdfkit/Kit.h"

namespace {

// One page copied from `input` to `output` with `draw` run on it.
void DrawOnCopy(const std::string& input, const std::string& output, const std::function<void(pdfkit::Kit&)>& draw)
{
    // Helper for the kit tests: opens input, copies its first page onto a new page of output, and
    // lets draw add to it before the page is closed.
    pdfkit::Kit kit;
    kit.SetParameter("errorpolicy", "return");
    // An ASSERT failing here returns from this helper only, and the calling test carries on.
    ASSERT_EQ(kit.BeginDocument(output, ""), 1);
    const int doc = kit.OpenPdiDocument(input, "");
    ASSERT_NE(doc, -1);
    kit.BeginPageExt(20, 20, "");
    const int page = kit.OpenPdiPage(doc, 1, "");
    // adjustpage gives the output page the imported page's size, so the 20 x 20 passed to
    // BeginPageExt does not last.
    kit.FitPdiPage(page, 0, 0, "adjustpage");
    draw(kit);
    kit.ClosePdiPage(page);
    kit.EndPageExt("");
    kit.EndDocument("");
    kit.ClosePdi(doc);
}

}  // namespace

TEST(KitText, NamesOfOneFaceShareOneEmbeddedFont)
{
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    DrawOnCopy(dir.Path("in.pdf"), dir.Path("out.pdf"), [](pdfkit::Kit& kit) {
        const int arial = kit.LoadFont("Arial,Normal", "auto", "");
        // Loading the same name a second time returns the same handle.
        EXPECT_EQ(kit.LoadFont("Arial,Normal", "auto", ""), arial);
        // Liberation Sans is the face Arial is matched to, so both handles should end in one
        // embedded font, which the count of 1 below checks.
        const int twin = kit.LoadFont("Liberation Sans,Normal", "auto", "");
        kit.SetFont(arial, 12);
        kit.FitTextLine("one", 50, 700, "");
        kit.SetFont(twin, 12);
        kit.FitTextLine("two", 50, 680, "position=left fillcolor={rgb 1 0 0}");
    });
    EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
    QProcess fonts;
    fonts.start("pdffonts", {dir.QPath("out.pdf")});
    // pdffonts prints one line per font, so one appearance of LiberationSans means a single
    // embedded font for both names.
    fonts.waitForFinished(60000);
    EXPECT_EQ(QString::fromUtf8(fonts.readAllStandardOutput()).count("LiberationSans"), 1);
}

TEST(KitText, RefusedOptionsNameTheFailingFunction)
{
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(dir.QPath("pic.png")));
    const std::string pic = dir.Path("pic.png");

    struct Case {
        const char* api;
        std::function<void(pdfkit::Kit&)> call;
    } cases[] = {
        {"load_font", [](pdfkit::Kit& k) { k.LoadFont("Arial", "winansi", ""); }},
        {"setfont", [](pdfkit::Kit& k) { k.SetFont(99, 12); }},
        {"setfont", [](pdfkit::Kit& k) { k.SetFont(k.LoadFont("Arial", "auto", ""), -3); }},
        {"fit_textline", [](pdfkit::Kit& k) { k.FitTextLine("no font yet", 0, 0, ""); }},
        {"fit_textline",
         [](pdfkit::Kit& k) {
             k.SetFont(k.LoadFont("Arial", "auto", ""), 12);
             k.FitTextLine("x", 0, 0, "position=center");
         }},
        {"fit_textline",
         [](pdfkit::Kit& k) {
             k.SetFont(k.LoadFont("Arial", "auto", ""), 12);
             k.FitTextLine("x", 0, 0, "fillcolor={cmyk 0 0 0 1}");
         }},
        {"fit_textline",
         [](pdfkit::Kit& k) {
             k.SetFont(k.LoadFont("Arial", "auto", ""), 12);
             // The comma in "0,5" is not a decimal point the kit accepts.
             k.FitTextLine("x", 0, 0, "fillcolor={rgb 0,5 0 0}");
         }},
        {"load_image", [&](pdfkit::Kit& k) { k.LoadImage("png", pic, ""); }},
        {"load_image", [&](pdfkit::Kit& k) { k.LoadImage("auto", pic, "mask"); }},
        {"fit_image", [](pdfkit::Kit& k) { k.FitImage(12345, 0, 0, ""); }},
        {"fit_image", [&](pdfkit::Kit& k) { k.FitImage(k.LoadImage("auto", pic, ""), 0, 0, "fitmethod clip"); }},
        {"fit_image", [&](pdfkit::Kit& k) { k.FitImage(k.LoadImage("auto", pic, ""), 0, 0, "fitmethod meet"); }},
        {"fit_image",
         [&](pdfkit::Kit& k) { k.FitImage(k.LoadImage("auto", pic, ""), 0, 0, "boxsize {1 1} position 50"); }},
        {"close_image", [](pdfkit::Kit& k) { k.CloseImage(7); }},
    };
    for (const Case& c : cases) {
        std::string api;
        try {
            DrawOnCopy(dir.Path("in.pdf"), dir.Path("out.pdf"), c.call);
        } catch (const pdfkit::KitError& error) {
            api = error.ApiName();
        }
        EXPECT_EQ(api, c.api);
    }
}

TEST(KitText, PictureThatCannotBeLoadedReturnsMinusOne)
{
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    DrawOnCopy(dir.Path("in.pdf"), dir.Path("out.pdf"), [&](pdfkit::Kit& kit) {
        // A file that cannot be loaded returns -1 under the return policy instead of throwing, and
        // leaves the function name and error number to be read.
        EXPECT_EQ(kit.LoadImage("auto", dir.Path("missing.png"), ""), -1);
        EXPECT_EQ(kit.GetApiname(), "load_image");
        EXPECT_EQ(kit.GetErrnum(), pdfkit::kErrImageNotFound);
    });
    // The page still writes out and passes qpdf's check after the failed load.
    EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
}
