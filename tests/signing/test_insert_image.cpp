/*
 * Tests the InsertImage export: the fit options built from a picture's screen pixels, the
 * placement matrix written into the added page content, how an unreadable picture is refused,
 * target pages outside the document, transparency over the page, and placement on a cropped,
 * rotated page. ImageCall holds one call's arguments with defaults, and Insert resolves its file
 * names inside a TestFolder before calling the export. Each test writes its own fixture PDF and
 * then reads back the output, or proves it unchanged through SHA-256 checksums. The messages the
 * export shows are read from BoxRecorder::Boxes() while a BoxRecorder is in scope.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <fstream>

#include "BoxRecorder.h"
#include "InsertLayout.h"
#include "InsertedContent.h"
#include "PdfFixtures.h"
#include "Sha.h"
#include "TestFolder.h"
#include "varnodoc/varnodoc.h"

namespace {

// Defaults for one InsertImage call; cases name only the fields they change. As the matrices below
// show, left and top are millimetres from the page's top left corner, while width and height are
// screen pixels at 96 per inch.
struct ImageCall {
    std::string picture = "pic.png";
    int gifMask = 0;
    int left = 10, top = 20, width = 200, height = 100;
    int page = 1;
};

// The last argument reaches the output's information: a written copy carries "Jane Roe" as its
// Author.
int Insert(const TestFolder& dir, const ImageCall& c, const char* in = "in.pdf", const char* out = "out.pdf")
{
    return InsertImage(dir.Path(in).c_str(), dir.Path(out).c_str(), dir.Path(c.picture).c_str(), c.gifMask, c.left,
                       c.top, c.width, c.height, c.page, "Jane Roe");
}

void SavePicture(const TestFolder& dir, const char* name, int width, int height)
{
    // QImage::save picks the format from the name's extension, so pic.jpg really holds JPEG bytes.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(dir.QPath(name)));
}

// The "a b c d e f cm" of the picture in the added content.
std::string PictureMatrix(const std::string& content)
{
    // Takes the first q … cm … Do Q group, which holds the picture's matrix; with no match the
    // empty result fails any comparison against an expected matrix.
    static const QRegularExpression cm(R"(q\n([-0-9. ]+) cm\n/\S+ Do\nQ)");
    const auto m = cm.match(QString::fromStdString(content));
    return m.hasMatch() ? m.captured(1).toStdString() : std::string();
}

// Equal digests before and after a call show that the file kept every byte.
std::vector<uint8_t> Checksum(const std::string& path)
{
    return quorvix::CSHA::Digest(quorvix::CSHA::SHA256, ReadFile(path));
}

}  // namespace

TEST(InsertImage, BoxSizeFollowsScreenPixels)
{
    struct Case {
        int width, height, pixelsPerInch;
        const char* options;
    } cases[] = {
        {200, 100, 96, "boxsize {150.0 75.0} position 0 fitmethod meet"},
        {200, 100, 120, "boxsize {120.0 60.0} position 0 fitmethod meet"},
        {1, 3, 96, "boxsize {0.8 2.2} position 0 fitmethod meet"},
    };
    // Points are pixels × 72 / pixelsPerInch, printed with one decimal: 200 × 72 / 96 = 150, 200 ×
    // 72 / 120 = 120, and 1 × 3 at 96 gives 0.75 and 2.25, printed as 0.8 and 2.2.
    for (const Case& c : cases)
        EXPECT_EQ(varnodoc::ImageFitOptions(varnodoc::ImageBoxOf(c.width, c.height, c.pixelsPerInch)), c.options);
    EXPECT_EQ(quorvix::kLogPixels, 96);
}

TEST(InsertImage, FitsThePictureIntoTheBoxAtItsCorner)
{
    struct Case {
        int pictureWidth, pictureHeight;
        ImageCall call;
        const char* matrix;
    } cases[] = {
        {200, 100, {}, "150 0 0 75 28 711"},
        {4, 1, {}, "150 0 0 37.5 28 711"},
        {1, 4, {}, "18.75 0 0 75 28 711"},
        // The box alone decides the size, whatever the picture's own.
        {2000, 1000, {}, "150 0 0 75 28 711"},
        {200, 100, {.left = 0, .top = 0, .width = 96, .height = 96}, "72 0 0 36 0 770"},
    };
    // Worked case: the default box is 150 × 75 points; left 10 mm = 28.35 truncates to 28, top 20
    // mm = 56.69 truncates to 56, and 842 − 56 − 75 = 711 is the box's bottom. A meet fit keeps
    // the picture's aspect, so 4 × 1 becomes 150 × 37.5 and 1 × 4 becomes 18.75 × 75, both set at
    // the box's lower left corner.
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    BoxRecorder boxes;
    for (const Case& c : cases) {
        SavePicture(dir, "pic.png", c.pictureWidth, c.pictureHeight);
        ASSERT_EQ(Insert(dir, c.call), 1) << c.matrix;
        EXPECT_EQ(PictureMatrix(AddedContent(dir.Path("out.pdf"), 0)), c.matrix);
        EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "") << c.matrix;
    }
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

TEST(InsertImage, PictureThatCannotBeReadFailsWithItsReasonAndWritesNothing)
{
    TestFolder dir;
    fixtures::FixtureSpec spec;
    spec.pages = {fixtures::FixturePage{}, fixtures::FixturePage{}, fixtures::FixturePage{}};
    spec.info = {{"Signature1", "record-1-AbCdEfGhIjKl"}};
    fixtures::WritePdf(dir.Path("in.pdf"), spec);
    SavePicture(dir, "pic.png", 20, 10);
    SavePicture(dir, "pic.jpg", 20, 10);
    const std::string png = ReadFile(dir.Path("pic.png"));
    const std::string jpeg = ReadFile(dir.Path("pic.jpg"));
    // A drawing of a million nested groups: its reader would parse it for
    // minutes, whatever the name.
    std::string drawing = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"10\">";
    // The groups are opened and never closed; the same bytes go under three names, so only the
    // extension differs between those cases.
    for (int i = 0; i < 100000; ++i) drawing += "<g>";
    WriteFile(dir.Path("drawing.png"), drawing);
    WriteFile(dir.Path("drawing.jpg"), drawing);
    WriteFile(dir.Path("drawing.svg"), drawing);
    // Real JPEG bytes under a .png name: the content and the extension disagree.
    WriteFile(dir.Path("jpeg.png"), jpeg);
    WriteFile(dir.Path("cut.png"), png.substr(0, png.size() / 2));
    WriteFile(dir.Path("cut.jpg"), jpeg.substr(0, 40));
    // A JPEG 2000 codestream whose header declares 65535 x 65535 pixels.
    std::string huge("\xff\x4f\xff\x51\x00\x29\x00\x00", 8);
    for (const char* v : {"\x00\x00\xff\xff", "\x00\x00\xff\xff", "\0\0\0\0", "\0\0\0\0", "\x00\x00\xff\xff",
                          "\x00\x00\xff\xff", "\0\0\0\0", "\0\0\0\0"})
        huge.append(v, 4);
    huge += std::string("\x00\x01\x07\x01\x01", 5) + std::string(64, '\0');
    WriteFile(dir.Path("huge.jpc"), huge);
    // All three fixture pages exist, so every case, on page 1 or 2, has to read the picture.
    struct Case {
        ImageCall call;
        const char* reason;
    } cases[] = {
        {{.picture = "missing.png", .page = 2}, "the file cannot be read"},
        {{.picture = "pic.png", .gifMask = 1, .page = 2}, "does not end in .gif"},
        {{.picture = "drawing.png", .page = 2}, "not a picture of the kind its extension names"},
        {{.picture = "drawing.jpg"}, "not a picture of the kind its extension names"},
        {{.picture = "drawing.svg"}, "its name does not end in the extension of a picture format"},
        {{.picture = "jpeg.png"}, "not a picture of the kind its extension names"},
        {{.picture = "cut.png"}, "not a picture of the kind its extension names"},
        {{.picture = "cut.jpg"}, "not a picture of the kind its extension names"},
        {{.picture = "huge.jpc"}, "more pixels than can be read"},
    };
    BoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.picture);
        // Removing the output first lets the check below prove that a failed call wrote no file at
        // all.
        std::remove(dir.Path("out.pdf").c_str());
        BoxRecorder::Boxes().clear();
        EXPECT_EQ(Insert(dir, c.call), 0);
        EXPECT_FALSE(std::ifstream(dir.Path("out.pdf")).good());
        ASSERT_EQ(BoxRecorder::Boxes().size(), 1u);
        const std::string& box = BoxRecorder::Boxes()[0];
        // rfind with position 0 returning 0 means the box starts with this prefix; the reason is
        // looked for anywhere after it.
        EXPECT_EQ(box.rfind("Quorvix|The picture cannot be inserted.\npicture '" + dir.Path(c.call.picture) + "': ", 0),
                  0u)
            << box;
        EXPECT_NE(box.find(c.reason), std::string::npos) << box;
    }
}

TEST(InsertImage, TargetPageOutsideTheDocumentNeverReadsThePicture)
{
    TestFolder dir;
    fixtures::FixtureSpec spec;
    spec.pages = {fixtures::FixturePage{}, fixtures::FixturePage{}, fixtures::FixturePage{}};
    fixtures::WritePdf(dir.Path("in.pdf"), spec);
    BoxRecorder boxes;
    // Both pages lie outside 1..3; the picture file is missing, yet the call succeeds with an
    // unchanged three-page copy.
    for (const int page : {0, 4}) {
        std::remove(dir.Path("out.pdf").c_str());
        EXPECT_EQ(Insert(dir, {.picture = "missing.png", .page = page}), 1) << page;
        EXPECT_EQ(fixtures::ReadPdf(dir.Path("out.pdf")).pages, 3);
        EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
        for (int p = 0; p < 3; ++p) EXPECT_EQ(AddedContent(dir.Path("out.pdf"), p), "");
    }
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

// A picture that cannot be loaded fails the export, and a failed export
// writes nothing: the old output, even when it is the input itself, keeps
// every byte. A target page outside the document never loads the picture and
// gives a complete copy.
TEST(InsertImage, PictureThatCannotBeLoadedLeavesTheOutputAsItWas)
{
    TestFolder dir;
    fixtures::FixtureSpec spec;
    spec.pages = {fixtures::FixturePage{}, fixtures::FixturePage{}, fixtures::FixturePage{}};
    spec.info = {{"Signature1", "record-1-AbCdEfGhIjKl"}, {"Author", "Ann"}};
    spec.xmpMetadata = true;
    fixtures::WritePdf(dir.Path("in.pdf"), spec);
    const auto input = Checksum(dir.Path("in.pdf"));
    SavePicture(dir, "pic.png", 20, 10);
    WriteFile(dir.Path("cut.png"), ReadFile(dir.Path("pic.png")).substr(0, 40));
    // A bitmap header that declares 8000 x 8000 pixels of 24 bits, and 12
    // bytes of them.
    WriteFile(
        dir.Path("cut.bmp"),
        QByteArray::fromHex("424d420000000000000036000000"                                                      // file
                            "28000000401f0000401f000001001800000000000000000000000000000000000000000000000000"  // info
                            "808080808080808080808080")
            .toStdString());
    // The case whose output is in.pdf writes over its own input, and only the input's checksum
    // shows whether a failure touched it.
    struct Case {
        ImageCall call;
        const char* out;
        int result;
        const char* reason;  // told when the result is 0
    } cases[] = {
        {{.picture = "missing.png", .page = 2}, "out.pdf", 0, "the file cannot be read"},
        {{.picture = "cut.png", .page = 2}, "out.pdf", 0, "not a picture of the kind its extension names"},
        {{.picture = "cut.bmp", .page = 2}, "out.pdf", 0, "not a picture of the kind its extension names"},
        {{.picture = "pic.png", .gifMask = 1, .page = 2}, "out.pdf", 0, "does not end in .gif"},
        {{.picture = "missing.png", .page = 1}, "in.pdf", 0, "the file cannot be read"},
        {{.picture = "missing.png", .page = 4}, "out.pdf", 1, nullptr},  // never loaded
        {{.picture = "missing.png", .page = 0}, "out.pdf", 1, nullptr},
    };
    BoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.call.picture << " page " << c.call.page << " into " << c.out);
        // Restored before each case, so a case starts from the old output whether or not the
        // previous one replaced it.
        WriteFile(dir.Path("out.pdf"), "old output");
        const auto before = Checksum(dir.Path(c.out));
        // Hidden files are counted as well, so a temporary file left behind changes the count.
        const int files = static_cast<int>(QDir(dir.QPath()).entryList(QDir::Files | QDir::Hidden).size());
        const size_t told = BoxRecorder::Boxes().size();
        EXPECT_EQ(Insert(dir, c.call, "in.pdf", c.out), c.result);
        EXPECT_EQ(Checksum(dir.Path("in.pdf")), input);
        EXPECT_EQ(QDir(dir.QPath()).entryList(QDir::Files | QDir::Hidden).size(), files);
        if (c.result == 0) {
            EXPECT_EQ(Checksum(dir.Path(c.out)), before);
            // The picture that could not be loaded told why, once.
            ASSERT_EQ(BoxRecorder::Boxes().size(), told + 1);
            EXPECT_NE(BoxRecorder::Boxes().back().find(c.reason), std::string::npos) << BoxRecorder::Boxes().back();
            continue;
        }
        EXPECT_EQ(BoxRecorder::Boxes().size(), told);
        const auto facts = fixtures::ReadPdf(dir.Path("out.pdf"));
        EXPECT_EQ(facts.pages, 3);
        // The copy keeps the signature entry while Author becomes the name that Insert passes.
        EXPECT_EQ(facts.info.at("Signature1"), "record-1-AbCdEfGhIjKl");
        EXPECT_EQ(facts.info.at("Author"), "Jane Roe");
        EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
        for (int page = 0; page < 3; ++page) EXPECT_EQ(AddedContent(dir.Path("out.pdf"), page), "");
    }
}

TEST(InsertImage, AlphaStaysTransparentOverThePage)
{
    TestFolder dir;
    // The fixture's black mark fills 100..140 from the lower left corner.
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    // Left half clear, right half opaque red; placed so the mark lies under both halves.
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(100, 0, 100, 100, Qt::red);
    ASSERT_TRUE(picture.save(dir.QPath("pic.png")));
    // Box 150 x 75 points with its lower left corner at (45, 96): the clear
    // half covers x 45..120, the red half 120..195.
    const int left = 45 * 254 / 720 + 1;  // 16 mm -> x = trunc(45.35) = 45
    ASSERT_EQ(Insert(dir, {.left = left, .top = 237, .width = 200, .height = 100}), 1);
    ASSERT_EQ(PictureMatrix(AddedContent(dir.Path("out.pdf"), 0)), "150 0 0 75 45 96");
    EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");

    const QImage page = fixtures::RenderPage(dir.Path("out.pdf"), 0);
    ASSERT_FALSE(page.isNull());
    // Turns a height measured from the page bottom into an image row; the checks treat one
    // rendered pixel as one point.
    auto at = [&](int x, int yFromBottom) { return page.pixel(x, page.height() - 1 - yFromBottom); };
    const QRgb markUnderClearHalf = at(110, 120);
    const QRgb markUnderRedHalf = at(130, 120);
    const QRgb paperUnderClearHalf = at(60, 120);
    // A dark sum shows the black mark through the clear half.
    EXPECT_LT(qRed(markUnderClearHalf) + qGreen(markUnderClearHalf) + qBlue(markUnderClearHalf), 100);
    // Over the mark the red half stays red, so its pixels are opaque.
    EXPECT_GT(qRed(markUnderRedHalf), 200);
    EXPECT_LT(qGreen(markUnderRedHalf), 60);
    // High green and blue show white paper under the clear half, with no red tint from the
    // picture.
    EXPECT_GT(qGreen(paperUnderClearHalf), 200);
    EXPECT_GT(qBlue(paperUnderClearHalf), 200);
}

TEST(InsertImage, MeasuresFromTheVisiblePageCorner)
{
    TestFolder dir;
    fixtures::FixtureSpec spec;
    fixtures::FixturePage page;
    page.crop = fixtures::Box{50, 50, 545, 792};
    page.rotate = 90;
    spec.pages = {page};
    fixtures::WritePdf(dir.Path("in.pdf"), spec);
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.QPath("pic.png")));
    // One inch square at the top left corner of the page as it is shown.
    ASSERT_EQ(Insert(dir, {.left = 0, .top = 0, .width = 96, .height = 96}), 1);

    const QImage shown = fixtures::RenderPage(dir.Path("out.pdf"), 0);
    // The crop is 495 × 742 points and the 90° rotation shows it 742 wide and 495 tall. Ninety-six
    // pixels make 72 points, so the red square should cover 0..71 from the shown top left: 5 and
    // 66 fall inside it, and 78 falls beyond it on either axis.
    ASSERT_EQ(shown.size(), QSize(742, 495));
    auto isRed = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    EXPECT_TRUE(isRed(shown.pixel(5, 5)));
    EXPECT_TRUE(isRed(shown.pixel(66, 66)));
    EXPECT_FALSE(isRed(shown.pixel(78, 20)));
    EXPECT_FALSE(isRed(shown.pixel(20, 78)));
}
