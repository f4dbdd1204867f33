// The picture overlay: choosing a picture through the file chooser, the
// formats it reads and refuses, its settings, and the PNG it prepares.
#include "PicturePreview.h"

#include "BrowseDialog.h"
#include "ChooserAnswerer.h"
#include "ColorLabel.h"
#include "MessageBoxRecorder.h"
#include "PictureFile.h"
#include "SettingsStore.h"
#include "TempFolder.h"
#include "TestFolder.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSettings>
#include <QTest>

namespace {

// A 400 x 100 picture: red left half, blue right half.
QImage TwoColours(QSize size = QSize(400, 100))
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter p(&picture);
    p.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    p.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    return picture;
}

// The same 40 x 10 two-colour picture as an uncompressed Targa and as a GIF,
// formats that Qt reads but does not write.
QByteArray TinyTarga()
{
    QByteArray tga(18, '\0');
    tga[2] = 2;
    tga[12] = 40;
    tga[14] = 10;
    tga[16] = 24;
    tga[17] = 0x20;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) tga.append(x < 20 ? QByteArray("\x00\x00\xff", 3) : QByteArray("\xff\x00\x00", 3));
    // Qt's reader takes Targa 2.0 files only, which end with this footer.
    tga.append(QByteArray(8, '\0'));
    tga.append(QByteArray("TRUEVISION-XFILE.\0", 18));
    return tga;
}

QByteArray TinyGif()
{
    QByteArray gif("GIF89a");
    gif.append(QByteArray("\x28\x00\x0a\x00\x81\x00\x00", 7));
    gif.append(QByteArray("\xff\x00\x00\x00\x00\xff\x00\x00\x00\x00\x00\x00", 12));
    gif.append(QByteArray("\x2c\x00\x00\x00\x00\x28\x00\x0a\x00\x00\x02", 11));
    // 3-bit codes, a clear code before every two pixels keeps them 3 bits wide.
    QByteArray data;
    unsigned bits = 0;
    int count = 0;
    const auto put = [&](unsigned code) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < 400; i += 2) {
        put(4);
        put(i % 40 < 20 ? 0 : 1);
        put((i + 1) % 40 < 20 ? 0 : 1);
    }
    put(5);
    if (count > 0) data.append(char(bits & 0xFF));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append(QByteArray("\x00\x3b", 2));
    return gif;
}

// A JPEG 2000 picture of 1024 x 1024 pixels of red.
const QByteArray kLargeJp2 = QByteArray::fromBase64(
    "AAAADGpQICANCocKAAAAFGZ0eXBqcDIgAAAAAGpwMiAAAAAtanAyaAAAABZpaGRyAAAEAAAABAAAAw8HAAAAAAAPY29scgEAAAAA"
    "ABAAAADLanAyY/9P/1EALwAAAAAEAAAABAAAAAAAAAAAAAAABAAAAAQAAAAAAAAAAAAAAw8BAQ8BAQ8BAf9SAAwAAAABAQUEBAAB"
    "/1wAE0CAiIiQiIiQiIiQiIiQiIiQ/2QAJQABQ3JlYXRlZCBieSBPcGVuSlBFRyB2ZXJzaW9uIDIuNS4w/5AACgAAAAAARAAB/5PP"
    "/DBYEVBUr/9vj41uvgAAAAAAAAAGEhL/f4Df+JBAFABcr/9/7OiAgICAgICAgICAgICAgID/2Q==");

// The CRC that closes each PNG chunk.
uint32_t PngCrc(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        crc ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The picture readers this process started that are still running.
int RunningReaders()
{
    int running = 0;
    const QString parent = QString::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // pid (name) state parent ...
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> after = line.mid(close + 2).split(' ');
        if (line.contains("(picturereader)") && after.size() > 1 && after[0] != "Z" && after[1] == parent.toLatin1())
            ++running;
    }
    return running;
}

class PicturePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).clear();
        m_page.resize(800, 600);
    }
    void TearDown() override { QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).clear(); }

    // Chooses the file through the overlay's open icon, and waits until it
    // is read.
    void Choose(CPicturePreview& overlay, const QString& path)
    {
        StartChoosing(overlay, path);
        FinishReading(overlay);
    }

    // Chooses the file, whose reading then goes on beside the window.
    void StartChoosing(CPicturePreview& overlay, const QString& path)
    {
        m_chooser.AnswerWith([this, path](const quorvix::BrowseRequest& request) -> std::optional<QString> {
            m_request = request;
            return path;
        });
        QTest::mouseClick(overlay.GetOpenButton(), Qt::LeftButton);
    }

    // Lets the reading end, in the reader's process, and the window take
    // what it waits for: it shows that it is busy until then.
    static void FinishReading(const CPicturePreview& overlay)
    {
        EXPECT_TRUE(WaitWithEvents([&] { return overlay.cursor().shape() != Qt::BusyCursor; }));
        QCoreApplication::processEvents();
    }

    QString Write(const QString& name, const QImage& picture, const char* format)
    {
        const QString path = m_folder.QPath(name);
        EXPECT_TRUE(picture.save(path, format)) << name.toStdString();
        return path;
    }

    QString WriteBytes(const QString& name, const QByteArray& bytes)
    {
        WriteFile(m_folder.QPath(name), bytes);
        return m_folder.QPath(name);
    }

    TestFolder m_folder;
    QWidget m_page;
    quorvix::BrowseRequest m_request;
    ChooserAnswerer m_chooser;
    MessageBoxRecorder m_boxes;
};

TEST_F(PicturePreviewTest, OffersEveryPictureFirstAndRemembersTheKindLastUsed)
{
    const QString png = Write(QStringLiteral("good.png"), TwoColours(), "PNG");
    {
        PictureContent content;
        CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
        // The user turns to the PNG files.
        m_chooser.AnswerWith([&](const quorvix::BrowseRequest& request) -> std::optional<quorvix::BrowseAnswer> {
            m_request = request;
            return quorvix::BrowseAnswer(png, 8);
        });
        QTest::mouseClick(overlay.GetOpenButton(), Qt::LeftButton);
        FinishReading(overlay);
        EXPECT_TRUE(overlay.HasPicture());
    }
    EXPECT_EQ(m_request.kind, quorvix::BrowseRequest::Kind::Open);
    EXPECT_TRUE(m_request.flags & quorvix::OFN_FILEMUSTEXIST);
    EXPECT_TRUE(m_request.defaultExtension.isEmpty());
    EXPECT_EQ(m_request.filterIndex, 0);
    const QStringList filters = m_request.filter.split(QStringLiteral(";;"));
    ASSERT_EQ(filters.size(), 14);
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("All Picture Files (*.bmp *.gif ")));
    EXPECT_EQ(filters[1], QStringLiteral("Bitmap Files (*.bmp)"));
    EXPECT_EQ(filters[8], QStringLiteral("Portable Network Graphics Files (*.png)"));
    EXPECT_EQ(filters.last(), QStringLiteral("All Files (*)"));
    // The first shows every file of the kinds between.
    const QString every = filters[0].section('(', -1).chopped(1);
    for (qsizetype i = 1; i + 1 < filters.size(); ++i) {
        const QString patterns = filters[i].section('(', -1).chopped(1);
        EXPECT_TRUE(every.split(' ').contains(patterns)) << patterns.toStdString();
    }

    // The next chooser, in this run or the next, opens on the PNG files.
    PictureContent content;
    CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
    Choose(overlay, png);
    EXPECT_EQ(m_request.filterIndex, 8);
}

TEST_F(PicturePreviewTest, ReadsThePicturesQtAndItsPluginsKnow)
{
    const QImage picture = TwoColours(QSize(40, 10));
    struct Case {
        const char* name;
        const char* format;
    } cases[] = {{"p.png", "PNG"},  {"p.jpg", "JPEG"}, {"p.gif", "GIF"}, {"p.bmp", "BMP"},
                 {"p.tif", "TIFF"}, {"p.tga", "TGA"},  {"p.pnm", "PPM"}, {"p.webp", "WEBP"}};
    const auto writable = QImageWriter::supportedImageFormats();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString path;
        if (QByteArray(c.format) == "GIF")
            path = WriteBytes(QString::fromLatin1(c.name), TinyGif());
        else if (!writable.contains(QByteArray(c.format).toLower()))
            path = WriteBytes(QString::fromLatin1(c.name), TinyTarga());
        else
            path = Write(QString::fromLatin1(c.name), picture, c.format);
        PictureContent content;
        CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
        Choose(overlay, path);
        ASSERT_TRUE(overlay.HasPicture());
        EXPECT_EQ(overlay.GetPicture().size(), QSize(40, 10));
        const QColor left = overlay.GetPicture().pixelColor(5, 5);
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 60);
    }
}

TEST_F(PicturePreviewTest, RefusesWhatNothingHereCanReadAndKeepsThePictureBefore)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    TwoColours().save(&buffer, "PNG");
    // A PNG header claiming 100000 x 100000 pixels.
    QByteArray giant = png.left(33);
    giant[16] = 0x00;
    giant[17] = 0x01;
    giant[18] = char(0x86);
    giant[19] = char(0xA0);
    giant[20] = 0x00;
    giant[21] = 0x01;
    giant[22] = char(0x86);
    giant[23] = char(0xA0);
    const uint32_t crc = PngCrc(giant.mid(12, 17));
    for (int i = 0; i < 4; ++i) giant[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    giant += png.mid(33);
    QByteArray noise(4096, '\0');
    uint32_t seed = 12345;
    for (char& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = char(seed >> 24);
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.png", QByteArray()},
        {"text.bmp", QByteArray("this is no picture at all\n")},
        {"truncated.png", png.left(40)},
        {"giant.png", giant},
        {"header only.jpg", QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11)},
        {"picture.pcx", QByteArray("\x0a\x05\x01\x08\x00\x00\x00\x00\x0f\x00\x0f\x00", 12)},
        {"picture.jp2", QByteArray("\x00\x00\x00\x0cjP  \r\n\x87\n", 12)},
        {"noise.png", noise},
        {"noise.pcx", noise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(quorvix::ReadPictureBytes(c.bytes, QFileInfo(c.name).suffix()).picture.isNull());
        PictureContent content;
        CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
        Choose(overlay, Write(QStringLiteral("good.png"), TwoColours(), "PNG"));
        ASSERT_TRUE(overlay.HasPicture());
        m_boxes.Clear();
        // A file that cannot be read keeps the picture before, and says so.
        Choose(overlay, WriteBytes(QString::fromLatin1(c.name), c.bytes));
        EXPECT_EQ(overlay.GetPicture().size(), QSize(400, 100));
        ASSERT_EQ(m_boxes.Asked().size(), 1u);
        EXPECT_EQ(m_boxes.Asked()[0].text, QStringLiteral("\"%1\" cannot be read as a picture.").arg(c.name));
        const QString png = overlay.ExportPng(1.0f);
        EXPECT_FALSE(png.isEmpty());
        QFile::remove(png);
    }
}

TEST_F(PicturePreviewTest, CancellingTheChooserKeepsThePicture)
{
    PictureContent content;
    CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
    Choose(overlay, Write(QStringLiteral("good.png"), TwoColours(), "PNG"));
    m_chooser.AnswerWith(std::nullopt);
    overlay.OnOpenPicture();
    EXPECT_TRUE(overlay.HasPicture());
}

TEST_F(PicturePreviewTest, ReadsBesideTheWindowAndCanBeGivenUp)
{
    // A picture whose decoder takes its time.
    const QString large = WriteBytes(QStringLiteral("large.jp2"), kLargeJp2);
    const QString small = Write(QStringLiteral("small.png"), TwoColours(QSize(40, 10)), "PNG");
    const QString wide = Write(QStringLiteral("wide.png"), TwoColours(), "PNG");
    m_page.show();
    const struct {
        const char* name;
        std::function<void(CPicturePreview&)> giveUp;
        QSize after;  // 0 x 0: no picture
    } cases[] = {
        // Escape ends only the reading: the box stays, with its picture.
        {"Escape", [](CPicturePreview& o) { QTest::keyClick(&o, Qt::Key_Escape); }, QSize(400, 100)},
        {"another picture", [&](CPicturePreview& o) { StartChoosing(o, small); }, QSize(40, 10)},
        {"emptying the box", [](CPicturePreview& o) { o.EmptyContent(); }, QSize(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureContent content;
        CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
        overlay.setGeometry(10, 10, 230, 150);
        overlay.show();
        Choose(overlay, wide);
        m_boxes.Clear();
        // The window answers while the picture is read: it still shows the
        // one before, and that it is busy.
        StartChoosing(overlay, large);
        EXPECT_EQ(overlay.GetPicture().size(), QSize(400, 100));
        EXPECT_EQ(overlay.cursor().shape(), Qt::BusyCursor);
        c.giveUp(overlay);
        // One reading at a time: the one given up has ended with its process.
        EXPECT_LE(RunningReaders(), 1);
        FinishReading(overlay);
        EXPECT_EQ(RunningReaders(), 0);
        EXPECT_EQ(overlay.GetPicture().size(), c.after);
        EXPECT_TRUE(overlay.isVisible());
        EXPECT_NE(overlay.cursor().shape(), Qt::BusyCursor);
        EXPECT_TRUE(m_boxes.Asked().empty());
    }
    // Read to its end, the picture comes in through the window's events.
    PictureContent content;
    CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
    StartChoosing(overlay, large);
    EXPECT_FALSE(overlay.HasPicture());
    EXPECT_TRUE(WaitWithEvents([&] { return overlay.HasPicture(); }));
    EXPECT_EQ(overlay.GetPicture().size(), QSize(1024, 1024));
    EXPECT_EQ(overlay.GetPicture().pixelColor(1000, 1000), QColor(Qt::red));
    EXPECT_NE(overlay.cursor().shape(), Qt::BusyCursor);
}

TEST_F(PicturePreviewTest, ReadsItsSettingsWithTheirDefaults)
{
    PictureContent content;
    CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
    EXPECT_TRUE(overlay.GetFitPicture());
    EXPECT_FALSE(overlay.GetKeepRatio());
    EXPECT_EQ(overlay.GetSizeMethod(), 0);
    quorvix::CSettingsStore::WriteInt(QStringLiteral("FitPicture"), 0);
    quorvix::CSettingsStore::WriteInt(QStringLiteral("KeepRatio"), 1);
    quorvix::CSettingsStore::WriteString(QStringLiteral("SizeMethod"), QStringLiteral("2 - Bicubic spline"));
    overlay.LoadSettings(quorvix::ReadViewSettings({}));
    EXPECT_FALSE(overlay.GetFitPicture());
    EXPECT_TRUE(overlay.GetKeepRatio());
    EXPECT_EQ(overlay.GetSizeMethod(), 2);
}

TEST_F(PicturePreviewTest, ExportsThePictureAtItsSizeOnThePage)
{
    // The overlay is 230 x 150 on screen; 30 pixels of it hold the icons.
    const struct {
        const char* name;
        int fit;
        int ratio;
        const char* method;
        float zoom;
        QSize size;
    } cases[] = {
        {"fit", 1, 0, "0 - Bilinear", 1.0f, QSize(200, 150)},
        {"fit keeping the ratio", 1, 1, "0 - Bilinear", 1.0f, QSize(200, 50)},
        {"fit at 200 %", 1, 0, "0 - Bilinear", 2.0f, QSize(100, 75)},
        {"fit keeping the ratio at 200 %", 1, 1, "1 - Nearest pixel", 2.0f, QSize(100, 25)},
        {"fit at 50 %, bicubic", 1, 0, "2 - Bicubic spline", 0.5f, QSize(400, 300)},
        {"a zoom of 0 counts as 100 %", 1, 0, "1 - Nearest pixel", 0.0f, QSize(200, 150)},
        {"own size", 0, 0, "0 - Bilinear", 1.0f, QSize(400, 100)},
        {"own size whatever the zoom", 0, 1, "2 - Bicubic spline", 2.0f, QSize(400, 100)},
    };
    const QString source = Write(QStringLiteral("wide.png"), TwoColours(), "PNG");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quorvix::CSettingsStore::WriteInt(QStringLiteral("FitPicture"), c.fit);
        quorvix::CSettingsStore::WriteInt(QStringLiteral("KeepRatio"), c.ratio);
        quorvix::CSettingsStore::WriteString(QStringLiteral("SizeMethod"), QString::fromLatin1(c.method));
        PictureContent content;
        CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
        overlay.resize(230, 150);
        Choose(overlay, source);
        const QString png = overlay.ExportPng(c.zoom);
        ASSERT_FALSE(png.isEmpty());
        EXPECT_EQ(QFileInfo(png).absolutePath() + '/', win::TempFolder());
        EXPECT_TRUE(png.endsWith(QStringLiteral(".png")));
        QImage exported;
        ASSERT_TRUE(exported.load(png, "PNG"));
        EXPECT_EQ(exported.size(), c.size);
        // Whatever the method, the halves keep their colours.
        const QColor left = exported.pixelColor(exported.width() / 4, exported.height() / 2);
        const QColor right = exported.pixelColor(exported.width() * 3 / 4, exported.height() / 2);
        EXPECT_GT(left.red(), 240);
        EXPECT_LT(left.blue(), 15);
        EXPECT_GT(right.blue(), 240);
        EXPECT_LT(right.red(), 15);
        QFile::remove(png);
    }
}

TEST_F(PicturePreviewTest, TwoExportsInOneMinuteGetTwoFiles)
{
    PictureContent content;
    CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
    overlay.resize(230, 150);
    Choose(overlay, Write(QStringLiteral("wide.png"), TwoColours(), "PNG"));
    const QString first = overlay.ExportPng(1.0f);
    const QString second = overlay.ExportPng(1.0f);
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
    QFile::remove(first);
    QFile::remove(second);
}

TEST_F(PicturePreviewTest, AFitTooSmallToHoldAPixelWritesNoFile)
{
    PictureContent content;
    CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
    overlay.resize(31, 150);  // one pixel beside the icons, half a pixel at 200 %
    Choose(overlay, Write(QStringLiteral("wide.png"), TwoColours(), "PNG"));
    EXPECT_TRUE(overlay.ExportPng(2.0f).isEmpty());
    EXPECT_TRUE(QDir(win::TempFolder()).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty());
}

// Enter and Escape end the box as they end a dialog: it hides, and the
// picture stays, to be shown again or asked about.
TEST_F(PicturePreviewTest, EnterAndEscapeHideTheBoxAndKeepThePicture)
{
    m_page.show();
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        PictureContent content;
        CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
        overlay.setGeometry(10, 10, 230, 150);
        overlay.show();
        Choose(overlay, Write(QStringLiteral("wide.png"), TwoColours(), "PNG"));
        QTest::keyClick(&overlay, key);
        EXPECT_FALSE(overlay.isVisible());
        EXPECT_TRUE(overlay.HasPicture());
        EXPECT_EQ(content.picture.size(), QSize(400, 100));
        overlay.show();
        EXPECT_EQ(overlay.GetPicture().size(), QSize(400, 100));
    }
}

TEST_F(PicturePreviewTest, ShowsThePictureTranslucentInItsFrame)
{
    m_page.setAutoFillBackground(true);
    QPalette palette = m_page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_page.setPalette(palette);
    PictureContent content;
    CPicturePreview overlay(&m_page, content, quorvix::ReadViewSettings({}));
    overlay.setGeometry(50, 50, 230, 150);
    Choose(overlay, Write(QStringLiteral("wide.png"), TwoColours(), "PNG"));
    m_page.show();
    const QImage shot = m_page.grab().toImage();
    // Fitted to the area left of the icons; red and blue show the page through.
    const QColor left = shot.pixelColor(50 + 50, 50 + 75);
    const QColor right = shot.pixelColor(50 + 150, 50 + 75);
    EXPECT_GT(left.red(), 230);
    EXPECT_GT(left.green(), 40);
    EXPECT_LT(left.green(), 120);
    EXPECT_GT(right.blue(), 230);
    EXPECT_GT(right.red(), 40);
    EXPECT_LT(right.red(), 120);
    // The icon strip keeps the light green background.
    const QColor strip = shot.pixelColor(50 + 215, 50 + 140);
    EXPECT_GT(strip.green(), 245);
    EXPECT_LT(strip.red(), 245);
    EXPECT_EQ(overlay.GetOpenButton()->geometry(), QRect(203, 3, 24, 24));
    EXPECT_EQ(overlay.GetAcceptButton()->geometry(), QRect(203, 30, 24, 24));
}

}  // namespace
