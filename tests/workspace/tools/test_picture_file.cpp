// Picture files from outside: the formats Qt does not read, each through the
// coder its suffix names, and the files refused before or while decoding.
#include "PictureFile.h"
#include "TestFolder.h"

#include <Magick++.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QColor>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A 40 x 10 picture, its left half in one colour and its right in another,
// written by the library's own coder.
QByteArray TwoColours(const char* coder, const char* left, const char* right)
{
    Magick::InitializeMagick(nullptr);
    Magick::Image picture(Magick::Geometry(40, 10), Magick::Color(right));
    picture.fillColor(Magick::Color(left));
    picture.strokeColor(Magick::Color(left));
    picture.draw(Magick::DrawableRectangle(0, 0, 19, 9));
    Magick::Blob blob;
    picture.write(&blob, coder);
    return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
}

// A grey Sun raster one pixel high: too wide for the library to write.
QByteArray WideSunRaster(int width)
{
    QByteArray sun;
    const auto put = [&sun](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) sun.append(char((v >> shift) & 0xFF));
    };
    const int row = width + width % 2;  // rows are padded to 16 bits
    for (const uint32_t v : {0x59A66A95u, uint32_t(width), 1u, 8u, uint32_t(row), 1u, 0u, 0u}) put(v);
    sun.append(QByteArray(row, char(0x80)));
    return sun;
}

// A drawing of 40 x 10 pixels.
const QByteArray kDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10">
<rect width="40" height="10" fill="red"/></svg>
)";

// A JPEG 2000 picture of 8192 x 4096 pixels of one colour, which take a few
// hundred bytes, and its bare codestream.
const QByteArray kHugeJp2 = QByteArray::fromBase64(
    "AAAADGpQICANCocKAAAAFGZ0eXBqcDIgAAAAAGpwMiAAAAAtanAyaAAAABZpaGRyAAAQAAAAIAAAAw8HAAAAAAAPY29scgEAAAAA"
    "ABAAAAHvanAyY/9P/1EALwAAAAAgAAAAEAAAAAAAAAAAAAAAIAAAABAAAAAAAAAAAAAAAw8BAQ8BAQ8BAf9SAAwAAAABAQUEBAAB"
    "/1wAE0CAiIiQiIiQiIiQiIiQiIiQ/2QAJQABQ3JlYXRlZCBieSBPcGVuSlBFRyB2ZXJzaW9uIDIuNS4w/5AACgAAAAABaAAB/5Pz"
    "/2GDP/wwZ/9wwZ/+GDP/YYM//DBn/0MGf/hgyBFQVK//f+mJYFLHQAAAAAAAAAAAwkJf/38RUFSv/3/piWBSx0AAAAAAAAAAAMJC"
    "X/9/EVBUr/9/6YlgUsdAAAAAAAAAAADCQl//fxFQVK//f+mJYFLHQAAAAAAAAAAAwkJf/38RUFSv/3/piWBSx0AAAAAAAAAAAMJC"
    "X/9/EVBUr/9/6YlgUsdAAAAAAAAAAADCQl//fxFQVK//f+mJYFLHQAAAAAAAAAAAwkJf/38RUFSv/3/piWBSx0AAAAAAAAAAAMJC"
    "X/9/gPf/RIJ/+JBP/2JBP/xIJ/9Egn/4kE//CQT/eJBIFABcr/9/voOAFABcr/9/voOAFABcr/9/voOAFABcr/9/voOAFABcr/9/"
    "voOAFABcr/9/voOAFABcr/9/voOAFABcr/9/voOAgICAgICAgICAgICAgICA/9k=");
QByteArray Codestream(const QByteArray& jp2)
{
    return jp2.mid(jp2.indexOf(QByteArray("\xff\x4f\xff\x51", 4)));
}

// The peak of this process's resident memory, in KiB, as Linux keeps it;
// -1 where it cannot be read.
qint64 PeakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts the peak over from what the process holds now, and returns it; -1
// where that cannot be done.
qint64 PeakMemoryFromNow()
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) return -1;
    reset.close();
    return PeakMemory();
}

// Lossy coders may be a step off.
bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

class PictureFileTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        WriteFile(m_folder.QPath(name), bytes);
        return m_folder.QPath(name);
    }

    TestFolder m_folder;
};

struct FormatCase {
    const char* name;
    const char* coder;  // what writes the fixture
    const char* left;
    const char* right;
};

// JPC writes a JP2 box file; a .jpc file is the bare codestream, which J2K writes.
const FormatCase kFormats[] = {
    {"picture.jp2", "JP2", "red", "blue"},      {"picture.jpc", "J2K", "red", "blue"},
    {"picture.pcx", "PCX", "red", "blue"},      {"PICTURE.PCX", "PCX", "lime", "red"},
    {"picture.pgx", "PGX", "white", "black"},   {"picture.ras", "SUN", "red", "blue"},
    {"no footer.tga", "TGA", "blue", "yellow"},
};

TEST_F(PictureFileTest, ReadsTheFormatsQtLacksThroughTheCoderTheSuffixNames)
{
    for (const auto& c : kFormats) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = TwoColours(c.coder, c.left, c.right);
        // Qt reads Targa files with the 2.0 footer; this one has none.
        EXPECT_FALSE(bytes.contains("TRUEVISION-XFILE"));
        const QImage picture = quorvix::ReadPictureFile(Write(QString::fromLatin1(c.name), bytes));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(40, 10));
        EXPECT_TRUE(Near(picture.pixelColor(5, 5), QColor(QString::fromLatin1(c.left))));
        EXPECT_TRUE(Near(picture.pixelColor(35, 5), QColor(QString::fromLatin1(c.right))));
    }
}

TEST_F(PictureFileTest, RefusesADamagedFileOfEachFormat)
{
    for (const auto& c : kFormats) {
        const QByteArray bytes = TwoColours(c.coder, c.left, c.right);
        const struct {
            const char* damage;
            QByteArray bytes;
        } damaged[] = {
            {"cut in half", bytes.left(bytes.size() / 2)},
            {"header only", bytes.left(20)},
            {"all zeros", QByteArray(bytes.size(), '\0')},
        };
        for (const auto& d : damaged) {
            SCOPED_TRACE(std::string(c.name) + ", " + d.damage);
            EXPECT_TRUE(quorvix::ReadPictureFile(Write(QString::fromLatin1(c.name), d.bytes)).isNull());
        }
    }
}

TEST_F(PictureFileTest, NeverLetsTheBytesChooseTheCoder)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        // Pictures that a guess from the bytes would read, under another format's name.
        {"sun.pcx", TwoColours("SUN", "red", "blue")},
        {"pcx.pgx", TwoColours("PCX", "red", "blue")},
        {"jp2.ras", TwoColours("JP2", "red", "blue")},
        // Files without a suffix, or with one no coder is kept for.
        {"picture", TwoColours("PCX", "red", "blue")},
        {"picture.xyz", TwoColours("SUN", "red", "blue")},
        // A drawing is parsed as a drawing, however slowly, by whatever
        // reader is handed it: no name offered for pictures reaches one.
        {"drawing.ras", kDrawing},
        {"drawing.png", kDrawing},
        {"drawing.bmp", kDrawing},
        {"drawing.tga", kDrawing},
        {"drawing.svg", kDrawing},
        // Pictures that Qt reads, under another format's name or none.
        {"png.jpg", TwoColours("PNG", "red", "blue")},
        {"png.tga", TwoColours("PNG", "red", "blue")},
        {"jpeg.png", TwoColours("JPEG", "red", "blue")},
        {"gif.bmp", TwoColours("GIF", "red", "blue")},
        {"png", TwoColours("PNG", "red", "blue")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(quorvix::ReadPictureFile(Write(QString::fromLatin1(c.name), c.bytes)).isNull());
    }
}

TEST_F(PictureFileTest, RefusesAJpeg2000TooLargeToDecodeBeforeItTakesMemory)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"huge.jp2", kHugeJp2}, {"huge.jpc", Codestream(kHugeJp2)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        const qint64 before = PeakMemoryFromNow();
        if (before < 0) GTEST_SKIP() << "the peak memory cannot be measured here";
        EXPECT_TRUE(quorvix::ReadPictureFile(path).isNull());
        // Its decoder would take some 400 MB for it.
        EXPECT_LT(PeakMemory() - before, 64 * 1024);
    }
}

TEST_F(PictureFileTest, RefusesWhatIsNoPlainFileOrTooWide)
{
    EXPECT_EQ(quorvix::ReadPictureFile(Write(QStringLiteral("narrow.ras"), WideSunRaster(1000))).size(),
              QSize(1000, 1));
    // Wider than any picture that is read.
    EXPECT_TRUE(quorvix::ReadPictureFile(Write(QStringLiteral("wide.ras"), WideSunRaster(quorvix::kMaxPictureSide + 1)))
                    .isNull());
    // A pipe with no writer must not hold the window up.
    const QString fifo = m_folder.QPath(QStringLiteral("pipe.pcx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(quorvix::ReadPictureFile(fifo).isNull());
    EXPECT_TRUE(quorvix::ReadPictureFile(m_folder.QPath()).isNull());
}

}  // namespace
