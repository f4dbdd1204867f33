// The text overlay: its font and colour from the settings, the zoom, the keys
// it keeps, its layout and its accept icon.
#include "TextPreview.h"

#include "ColorLabel.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>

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
    int pixelsAt100;
    int pixelsAt200;
    bool bold;
    bool italic;
    QColor shown;
};

TEST_F(TextPreviewTest, TakesFontAndColourFromTheSettingsAndFollowsTheZoom)
{
    const FontCase cases[] = {
        {"defaults", nullptr, -1, "Arial", 14, 28, false, false, Qt::black},
        {"bold italic red", "Times New Roman,-16,700,1", 0x0000FF, "Times New Roman", 17, 34, true, true, Qt::red},
        {"blue, spaces around fields", " Liberation Sans , -24 , 400 , 0 ", 0xFF0000, "Liberation Sans", 23, 46, false,
         false, Qt::blue},
        {"no comma keeps every default, -13 pixels", "Courier", -1, "Arial", 17, 34, false, false, Qt::black},
        {"empty height is the -13 default", "Arial,,700,", -1, "Arial", 17, 34, true, false, Qt::black},
        {"weight other than 700 is not bold", "Arial,-13,600,2", -1, "Arial", 14, 28, false, true, Qt::black},
        {"face cut at 31 characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,-13,400,0", -1,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 14, 28, false, false, Qt::black},
        {"huge height stays sane", "Arial,-2147483648,400,0", -1, "Arial", 32767, 32767, false, false, Qt::black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).clear();
        if (c.spec) quorvix::CSettingsStore::WriteString(QStringLiteral("Font"), QString::fromUtf8(c.spec));
        if (c.color >= 0) quorvix::CSettingsStore::WriteInt(QStringLiteral("FontColor"), c.color);
        CTextPreview overlay(&m_page);
        EXPECT_EQ(overlay.GetFont().family(), QString::fromUtf8(c.face));
        EXPECT_EQ(overlay.GetEdit()->font().pixelSize(), c.pixelsAt100);
        EXPECT_EQ(overlay.GetFont().bold(), c.bold);
        EXPECT_EQ(overlay.GetFont().italic(), c.italic);
        const QColor text = overlay.GetEdit()->palette().color(QPalette::Text);
        EXPECT_EQ(text.rgb(), c.shown.rgb());
        EXPECT_EQ(text.alpha(), 178);
        overlay.SetZoom(2.0f);
        EXPECT_EQ(overlay.GetEdit()->font().pixelSize(), c.pixelsAt200);
        overlay.SetZoom(1.0f);
        EXPECT_EQ(overlay.GetEdit()->font().pixelSize(), c.pixelsAt100);
    }
}

TEST_F(TextPreviewTest, ReloadingTheSettingsKeepsTheZoom)
{
    CTextPreview overlay(&m_page);
    overlay.SetZoom(1.5f);
    quorvix::CSettingsStore::WriteString(QStringLiteral("Font"), QStringLiteral("Arial,-32,400,0"));
    overlay.LoadFontSettings();
    EXPECT_EQ(overlay.GetBaseHeight(), -29);
    EXPECT_EQ(overlay.GetEdit()->font().pixelSize(), 43);
}

TEST_F(TextPreviewTest, EnterAddsALineAndEscapeDoesNotClose)
{
    CTextPreview overlay(&m_page);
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

TEST_F(TextPreviewTest, KeepsTheIconTopRightAndTheTextInsideTheFrame)
{
    CTextPreview overlay(&m_page);
    m_page.show();
    overlay.show();
    for (const QSize size : {QSize(200, 80), QSize(420, 33)}) {
        overlay.resize(size);
        EXPECT_EQ(overlay.GetAcceptButton()->geometry(), QRect(size.width() - 27, 3, 24, 24));
        EXPECT_EQ(overlay.GetEdit()->geometry(), QRect(3, 3, size.width() - 33, size.height() - 6));
    }
}

TEST_F(TextPreviewTest, AcceptRunsTheViewEvenWithoutTextThenHides)
{
    CTextPreview overlay(&m_page);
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
    CTextPreview overlay(&m_page);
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
    CTextPreview overlay(&m_page);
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
