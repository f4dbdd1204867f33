// The text overlay: its font and colour from the settings, the zoom, the keys
// it keeps, its layout and its accept icon.
#include "TextPreview.h"

#include "ColorLabel.h"
#include "PageDocument.h"
#include "PageMillimetres.h"
#include "PdfFixtures.h"
#include "SettingsStore.h"
#include "TestFolder.h"
#include "varnodoc/varnodoc.h"

#include <gtest/gtest.h>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace {

class TextPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).clear();
        m_page.resize(600, 400);
    }
    void TearDown() override { QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).clear(); }

    QWidget m_page;
};

struct FontCase {
    const char* name;
    const char* spec;  // nullptr: no "Font" value
    int color;         // -1: no "FontColor" value
    const char* face;
    int points;  // as the library is given it
    bool bold;
    bool italic;
    QColor shown;
};

// The font's size in pixels as the box draws it.
double FontPixels(const CTextPreview& overlay)
{
    return overlay.GetEdit()->font().pointSizeF() * overlay.GetEdit()->logicalDpiY() / 72.0;
}

// The box draws in the written point size at 96 pixels per inch, times the zoom.
TEST_F(TextPreviewTest, TakesFontAndColourFromTheSettingsAndFollowsTheZoom)
{
    const FontCase cases[] = {
        {"defaults", nullptr, -1, "Arial", 10, false, false, Qt::black},
        {"bold italic red", "Times New Roman,-16,700,1", 0x0000FF, "Times New Roman", 13, true, true, Qt::red},
        {"blue, spaces around fields", " Liberation Sans , -24 , 400 , 0 ", 0xFF0000, "Liberation Sans", 19, false,
         false, Qt::blue},
        {"no comma keeps every default", "Courier", -1, "Arial", 10, false, false, Qt::black},
        {"empty height keeps the default size", "Arial,,700,", -1, "Arial", 10, true, false, Qt::black},
        {"weight other than 700 is not bold", "Arial,-13,600,2", -1, "Arial", 10, false, true, Qt::black},
        {"face cut at 31 characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,-13,400,0", -1,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 10, false, false, Qt::black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).clear();
        if (c.spec) quorvix::CSettingsStore::WriteString(QStringLiteral("Font"), QString::fromUtf8(c.spec));
        if (c.color >= 0) quorvix::CSettingsStore::WriteInt(QStringLiteral("FontColor"), c.color);
        TextContent overlayContent;
        CTextPreview overlay(&m_page, overlayContent);
        EXPECT_EQ(overlay.GetFont().family(), QString::fromUtf8(c.face));
        EXPECT_EQ(overlay.GetPointSize(), c.points);
        EXPECT_NEAR(FontPixels(overlay), c.points * 96.0 / 72.0, 0.01);
        EXPECT_EQ(overlay.GetFont().bold(), c.bold);
        EXPECT_EQ(overlay.GetFont().italic(), c.italic);
        const QColor text = overlay.GetEdit()->palette().color(QPalette::Text);
        EXPECT_EQ(text.rgb(), c.shown.rgb());
        EXPECT_EQ(text.alpha(), 178);
        overlay.SetZoom(2.0f);
        EXPECT_NEAR(FontPixels(overlay), c.points * 96.0 / 72.0 * 2, 0.01);
        overlay.SetZoom(1.0f);
        EXPECT_NEAR(FontPixels(overlay), c.points * 96.0 / 72.0, 0.01);
    }

    // A height beyond reason draws at the largest size the box takes.
    quorvix::CSettingsStore::WriteString(QStringLiteral("Font"), QStringLiteral("Arial,-2147483648,400,0"));
    TextContent hugeContent;
    CTextPreview huge(&m_page, hugeContent);
    EXPECT_NEAR(FontPixels(huge), 32767, 0.5);
}

TEST_F(TextPreviewTest, ReloadingTheSettingsKeepsTheZoom)
{
    TextContent overlayContent;
    CTextPreview overlay(&m_page, overlayContent);
    overlay.SetZoom(1.5f);
    quorvix::CSettingsStore::WriteString(QStringLiteral("Font"), QStringLiteral("Arial,-32,400,0"));
    overlay.LoadFontSettings();
    EXPECT_EQ(overlay.GetPointSize(), 25);
    EXPECT_NEAR(FontPixels(overlay), 25 * 2.0, 0.01);
}

TEST_F(TextPreviewTest, EnterAddsALineAndEscapeDoesNotClose)
{
    TextContent overlayContent;
    CTextPreview overlay(&m_page, overlayContent);
    m_page.show();
    overlay.setGeometry(10, 10, 300, 120);
    overlay.show();
    overlay.GetEdit()->setFocus();
    QTest::keyClicks(overlay.GetEdit(), QStringLiteral("first"));
    QTest::keyClick(overlay.GetEdit(), Qt::Key_Return);
    QTest::keyClicks(overlay.GetEdit(), QStringLiteral("second"));
    QTest::keyClick(overlay.GetEdit(), Qt::Key_Escape);
    EXPECT_EQ(overlay.GetText(), QStringLiteral("first\nsecond"));
    EXPECT_TRUE(overlay.isVisible());
}

TEST_F(TextPreviewTest, KeepsTheIconTopRightAndTheTextClearOfIt)
{
    TextContent overlayContent;
    CTextPreview overlay(&m_page, overlayContent);
    m_page.show();
    overlay.show();
    for (const QSize size : {QSize(200, 80), QSize(420, 33)}) {
        overlay.resize(size);
        EXPECT_EQ(overlay.GetAcceptButton()->geometry(), QRect(size.width() - 27, 3, 24, 24));
        const QRect edit = overlay.GetEdit()->geometry();
        EXPECT_EQ(edit.right() + 1, size.width() - 30);
        EXPECT_EQ(edit.bottom() + 1, size.height() - 3);
        // The first line starts 5 points in, at 96 pixels per inch.
        EXPECT_EQ(edit.left(), 7);
    }
}

TEST_F(TextPreviewTest, AcceptRunsTheViewEvenWithoutTextThenHides)
{
    TextContent overlayContent;
    CTextPreview overlay(&m_page, overlayContent);
    m_page.show();
    overlay.setGeometry(10, 10, 200, 80);
    overlay.show();
    int applied = 0;
    overlay.SetAcceptHandler([&] {
        ++applied;
        EXPECT_TRUE(overlay.isVisible());
    });
    QTest::mouseClick(overlay.GetAcceptButton(), Qt::LeftButton);
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(TextPreviewTest, AcceptWithoutAViewDoesNothing)
{
    TextContent overlayContent;
    CTextPreview overlay(&m_page, overlayContent);
    m_page.show();
    overlay.setGeometry(10, 10, 200, 80);
    overlay.show();
    overlay.SetText(QStringLiteral("kept"));
    overlay.OnAccept();
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.GetText(), QStringLiteral("kept"));
}

TEST_F(TextPreviewTest, ShowsTheTextTranslucentOverThePage)
{
    quorvix::CSettingsStore::WriteInt(QStringLiteral("FontColor"), 0x0000FF);
    quorvix::CSettingsStore::WriteString(QStringLiteral("Font"), QStringLiteral("Liberation Sans,-27,700,0"));
    m_page.setAutoFillBackground(true);
    QPalette palette = m_page.palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 128));
    m_page.setPalette(palette);
    TextContent overlayContent;
    CTextPreview overlay(&m_page, overlayContent);
    overlay.setGeometry(20, 20, 260, 80);
    overlay.SetText(QStringLiteral("WWWW"));
    m_page.show();
    const QImage shot = m_page.grab().toImage();
    // The light yellow lets the navy page through, so it is neither colour.
    const QColor background = shot.pixelColor(20 + 150, 20 + 70);
    EXPECT_GT(background.red(), 150);
    EXPECT_LT(background.red(), 240);
    EXPECT_GT(background.blue(), 100);
    EXPECT_LT(background.blue(), 200);
    // The frame's dashes are black on the edge.
    EXPECT_LT(shot.pixelColor(20, 20).lightness(), 60);
    // Red text, darkened by the page behind it.
    int reddish = 0;
    for (int y = 20; y < 100; ++y)
        for (int x = 20; x < 250; ++x) {
            const QColor c = shot.pixelColor(x, y);
            reddish += c.red() > 140 && c.green() < 90;
        }
    EXPECT_GT(reddish, 100);
}

}  // namespace

namespace {

// The bottom row and the leftmost column of the dark pixels of each line of
// capital letters inside rows [top, bottom) and columns [left, right): the
// baseline and the start of each line.
struct InkLine {
    int baseline = -1;
    int start = -1;
};
std::vector<InkLine> InkLines(const QImage& image, int left, int top, int right, int bottom)
{
    std::vector<InkLine> lines;
    bool inLine = false;
    for (int y = top; y < bottom; ++y) {
        int first = -1;
        for (int x = left; x < right && first < 0; ++x)
            if (qGray(image.pixel(x, y)) < 128) first = x;
        if (first < 0) {
            inLine = false;
            continue;
        }
        if (!inLine) lines.push_back({});
        inLine = true;
        lines.back().baseline = y;
        if (lines.back().start < 0 || first < lines.back().start) lines.back().start = first;
    }
    return lines;
}

}  // namespace

// What the box shows is where the library writes: the saved page rendered by
// poppler has each line's baseline and start where the box drew them.
TEST_F(TextPreviewTest, LinesStandWhereTheLibraryWritesThem)
{
    quorvix::CSettingsStore::WriteString(QStringLiteral("Font"), QStringLiteral("Arial,-27,400,0"));
    const quorvix::MmRect box{30, 40, 150, 80};
    TestFolder folder;
    fixtures::WritePdf(folder.Path("blank.pdf"), {});
    const std::string out = folder.Path("written.pdf");
    ASSERT_EQ(InsertText(folder.Path("blank.pdf").c_str(), out.c_str(), box.left, box.top, box.right, box.bottom,
                         "Arial", 21, 0, 0, 0, 1, "HHHHHH\r\nHHHHHH", "test"),
              1);
    const auto written = pageview::PageDocument::FromFile(QString::fromStdString(out));
    ASSERT_TRUE(written);

    for (const double zoom : {0.75, 1.0, 1.5}) {
        SCOPED_TRACE(zoom);
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, Qt::white);
        page.setPalette(palette);
        const QRect at = quorvix::MmRectToView(box, zoom, QPoint(0, 0));
        page.resize(at.right() + 20, at.bottom() + 20);
        TextContent overlayContent;
        CTextPreview overlay(&page, overlayContent);
        overlay.setGeometry(at);
        overlay.SetZoom(static_cast<float>(zoom));
        overlay.SetBoxEdges(box.left, box.top);
        overlay.SetText(QStringLiteral("HHHHHH\nHHHHHH"));
        page.show();
        const QImage shown = page.grab().toImage();
        const QImage saved = written->Render(0, 96 * zoom);

        // Inside the frame and left of the accept icon; the tops of the first
        // line's letters stand above the box, as they do on paper.
        auto lines = [&](const QImage& image) {
            return InkLines(image, at.left() + 2, at.top() + 2, at.right() - 30, at.bottom() - 2);
        };
        const std::vector<InkLine> inBox = lines(shown), onPage = lines(saved);
        ASSERT_EQ(inBox.size(), 2u);
        ASSERT_EQ(onPage.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(inBox[i].baseline, onPage[i].baseline, 2) << "line " << i;
            EXPECT_NEAR(inBox[i].start, onPage[i].start, 2) << "line " << i;
        }
    }
}

namespace {

// The lines the box shows, as its edit lays them out.
QStringList EditLines(const QTextEdit& edit)
{
    QTextDocument& document = *edit.document();
    document.documentLayout()->documentSize();
    QStringList lines;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            lines << block.text().mid(line.textStart(), line.textLength()).trimmed();
        }
    return lines;
}

}  // namespace

// Text wider than the box breaks where the box breaks it and is written so:
// the saved page holds the box's lines, none of them running past the box.
TEST_F(TextPreviewTest, WritesLongTextInTheLinesTheBoxShows)
{
    const quorvix::MmRect box{30, 40, 75, 90};
    const QRect at = quorvix::MmRectToView(box, 1.0, QPoint(0, 0));
    QWidget page;
    page.resize(at.right() + 100, at.bottom() + 100);
    TextContent overlayContent;
    CTextPreview overlay(&page, overlayContent);
    overlay.setGeometry(at);
    overlay.SetBoxEdges(box.left, box.top);
    overlay.SetText(QStringLiteral("THIS IS A LONG LINE OF TEXT THAT THE BOX BREAKS\nAND A SECOND ONE"));
    page.show();

    const QStringList written = overlay.ShownLines(box);
    EXPECT_GT(written.size(), 3);
    EXPECT_EQ(written, EditLines(*overlay.GetEdit()));

    TestFolder folder;
    fixtures::WritePdf(folder.Path("blank.pdf"), {});
    const std::string out = folder.Path("written.pdf");
    const QByteArray text = written.join(QStringLiteral("\r\n")).toUtf8();
    ASSERT_EQ(InsertText(folder.Path("blank.pdf").c_str(), out.c_str(), box.left, box.top, box.right, box.bottom,
                         "Arial", overlay.GetPointSize(), 0, 0, 0, 1, text.constData(), "test"),
              1);
    const auto document = pageview::PageDocument::FromFile(QString::fromStdString(out));
    ASSERT_TRUE(document);
    const QImage saved = document->Render(0, 96);
    // The tops of the first line's letters stand above the box.
    EXPECT_EQ(InkLines(saved, 0, at.top() - 20, saved.width(), at.bottom()).size(), std::size_t(written.size()));
    for (int y = at.top() - 20; y < at.bottom(); ++y)
        for (int x = at.right() + 1; x < saved.width(); ++x)
            ASSERT_GE(qGray(saved.pixel(x, y)), 128) << "ink right of the box at " << x << ", " << y;
}

TEST_F(TextPreviewTest, TakesTheKeyboardWhenShown)
{
    m_page.show();
    m_page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_page));
    TextContent overlayContent;
    CTextPreview overlay(&m_page, overlayContent);
    overlay.hide();
    overlay.setGeometry(10, 10, 200, 80);
    overlay.show();
    EXPECT_TRUE(overlay.GetEdit()->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    EXPECT_EQ(overlay.GetText(), QStringLiteral("typed"));
}
