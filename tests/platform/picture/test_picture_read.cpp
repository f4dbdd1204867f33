// Picture files from outside: each through the reader its suffix names, and
// the files refused, with their reasons, before or while decoding.
#include "Jpeg2000Header.h"
#include "PictureRead.h"
#include "TestFolder.h"

#include <Magick++.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QColor>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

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

// A bare codestream's start and size markers, as a header declares them;
// the components' precision and subsampling follow.
QByteArray Siz(uint32_t width, uint32_t height, uint32_t tileWidth, uint32_t tileHeight, uint16_t components,
               uint32_t left = 0, uint32_t top = 0)
{
    QByteArray siz("\xff\x4f\xff\x51", 4);
    const auto put16 = [&siz](uint32_t v) {
        siz.append(char((v >> 8) & 0xFF));
        siz.append(char(v & 0xFF));
    };
    const auto put32 = [&](uint32_t v) {
        put16(v >> 16);
        put16(v & 0xFFFF);
    };
    put16(38 + 3 * components);
    put16(0);
    for (const uint32_t v : {width, height, left, top, tileWidth, tileHeight, 0u, 0u}) put32(v);
    put16(components);
    for (int c = 0; c < components; ++c) siz.append(QByteArray("\x07\x01\x01", 3));
    return siz;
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

class PictureReadTest : public ::testing::Test {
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

TEST_F(PictureReadTest, ReadsTheFormatsQtLacksThroughTheCoderTheSuffixNames)
{
    for (const auto& c : kFormats) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = TwoColours(c.coder, c.left, c.right);
        // Qt reads Targa files with the 2.0 footer; this one has none.
        EXPECT_FALSE(bytes.contains("TRUEVISION-XFILE"));
        const QImage picture = quorvix::ReadPictureFile(Write(QString::fromLatin1(c.name), bytes)).picture;
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(40, 10));
        EXPECT_TRUE(Near(picture.pixelColor(5, 5), QColor(QString::fromLatin1(c.left))));
        EXPECT_TRUE(Near(picture.pixelColor(35, 5), QColor(QString::fromLatin1(c.right))));
    }
}

TEST_F(PictureReadTest, RefusesADamagedFileOfEachFormat)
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
            const quorvix::PictureRead read = quorvix::ReadPictureFile(Write(QString::fromLatin1(c.name), d.bytes));
            EXPECT_TRUE(read.picture.isNull());
            EXPECT_EQ(read.refusal, quorvix::PictureRefusal::Damaged);
        }
    }
}

TEST_F(PictureReadTest, NeverLetsTheBytesChooseTheCoder)
{
    using quorvix::PictureRefusal;
    const struct {
        const char* name;
        QByteArray bytes;
        PictureRefusal refusal;
    } cases[] = {
        // Pictures that a guess from the bytes would read, under another format's name.
        {"sun.pcx", TwoColours("SUN", "red", "blue"), PictureRefusal::Damaged},
        {"pcx.pgx", TwoColours("PCX", "red", "blue"), PictureRefusal::Damaged},
        {"jp2.ras", TwoColours("JP2", "red", "blue"), PictureRefusal::Damaged},
        {"jpc.jp2", TwoColours("J2K", "red", "blue"), PictureRefusal::Damaged},
        {"jp2.jpc", TwoColours("JP2", "red", "blue"), PictureRefusal::Damaged},
        // Files without a suffix, or with one no coder is kept for.
        {"picture", TwoColours("PCX", "red", "blue"), PictureRefusal::UnknownKind},
        {"picture.xyz", TwoColours("SUN", "red", "blue"), PictureRefusal::UnknownKind},
        // A drawing is parsed as a drawing, however slowly, by whatever
        // reader is handed it: no name offered for pictures reaches one.
        {"drawing.ras", kDrawing, PictureRefusal::Damaged},
        {"drawing.png", kDrawing, PictureRefusal::Damaged},
        {"drawing.jpg", kDrawing, PictureRefusal::Damaged},
        {"drawing.bmp", kDrawing, PictureRefusal::Damaged},
        {"drawing.tga", kDrawing, PictureRefusal::Damaged},
        {"drawing.jp2", kDrawing, PictureRefusal::Damaged},
        {"drawing.svg", kDrawing, PictureRefusal::UnknownKind},
        // Pictures that Qt reads, under another format's name or none.
        {"png.jpg", TwoColours("PNG", "red", "blue"), PictureRefusal::Damaged},
        {"png.tga", TwoColours("PNG", "red", "blue"), PictureRefusal::Damaged},
        {"jpeg.png", TwoColours("JPEG", "red", "blue"), PictureRefusal::Damaged},
        {"gif.bmp", TwoColours("GIF", "red", "blue"), PictureRefusal::Damaged},
        {"png", TwoColours("PNG", "red", "blue"), PictureRefusal::UnknownKind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const quorvix::PictureRead read = quorvix::ReadPictureFile(Write(QString::fromLatin1(c.name), c.bytes));
        EXPECT_TRUE(read.picture.isNull());
        EXPECT_EQ(read.refusal, c.refusal);
    }
}

TEST(Jpeg2000Header, TellsTheSizeTheDecoderWouldTakeMemoryFor)
{
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<quorvix::Jpeg2000Size> size;
    } cases[] = {
        {"small", Siz(1024, 768, 1024, 768, 3), quorvix::Jpeg2000Size{1024, 768, 3, 1}},
        {"offsets left out", Siz(1100, 800, 512, 512, 1, 100, 50), quorvix::Jpeg2000Size{1000, 750, 1, 6}},
        {"tiles of one pixel", Siz(4096, 4096, 1, 1, 3), quorvix::Jpeg2000Size{4096, 4096, 3, 4096ull * 4096}},
        {"huge", Siz(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 1),
         quorvix::Jpeg2000Size{0xFFFFFFFF, 0xFFFFFFFF, 1, 1}},
        {"no picture", Siz(100, 100, 100, 100, 1, 100, 0), std::nullopt},
        {"no tile", Siz(100, 100, 0, 100, 1), std::nullopt},
        {"no component", Siz(100, 100, 100, 100, 0), std::nullopt},
        {"cut in the components", Siz(100, 100, 100, 100, 3).left(50), std::nullopt},
        {"cut in the header", Siz(100, 100, 100, 100, 3).left(20), std::nullopt},
        {"no start marker", Siz(100, 100, 100, 100, 3).mid(2), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = quorvix::ParseCodestreamSize(std::string_view(c.bytes.constData(), size_t(c.bytes.size())));
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (!size) continue;
        EXPECT_EQ(size->width, c.size->width);
        EXPECT_EQ(size->height, c.size->height);
        EXPECT_EQ(size->components, c.size->components);
        EXPECT_EQ(size->tiles, c.size->tiles);
    }
    // A box file goes by its codestream, or by its header box where that
    // declares more.
    const auto jp2 = [](const QByteArray& bytes) {
        return quorvix::ParseJp2Size(std::string_view(bytes.constData(), size_t(bytes.size())));
    };
    EXPECT_EQ(jp2(kHugeJp2)->width, 8192u);
    EXPECT_EQ(jp2(kHugeJp2)->height, 4096u);
    QByteArray bigHeader = kHugeJp2;
    bigHeader.replace(bigHeader.indexOf("ihdr") + 4, 4, QByteArray("\x00\x01\x00\x00", 4));
    EXPECT_EQ(jp2(bigHeader)->height, 65536u);
    EXPECT_FALSE(jp2(Codestream(kHugeJp2)));
    EXPECT_FALSE(jp2(kHugeJp2.left(kHugeJp2.indexOf("jp2c") + 10)));
    EXPECT_FALSE(jp2(kHugeJp2.left(kHugeJp2.indexOf("jp2c") - 4)));
}

TEST_F(PictureReadTest, RefusesAJpeg2000TooLargeToDecodeBeforeItTakesMemory)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"huge.jp2", kHugeJp2},
        {"huge.jpc", Codestream(kHugeJp2)},
        // Headers with a tiny body, each asking the decoder for far more
        // than the body could ever fill.
        {"wide.jpc", Siz(1u << 30, 16, 1u << 30, 16, 3) + QByteArray(64, '\0')},
        {"many tiles.jpc", Siz(4096, 4096, 1, 1, 3) + QByteArray(64, '\0')},
        {"many components.jpc", Siz(64, 64, 64, 64, 1000) + QByteArray(64, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        const qint64 before = PeakMemoryFromNow();
        const quorvix::PictureRead read = quorvix::ReadPictureFile(path);
        EXPECT_TRUE(read.picture.isNull());
        EXPECT_EQ(read.refusal, quorvix::PictureRefusal::TooLarge);
        // Its decoder would take some 400 MB for the first.
        if (before >= 0) {
            EXPECT_LT(PeakMemory() - before, 64 * 1024);
        }
    }
}

TEST_F(PictureReadTest, RefusesWhatIsNoPlainFileOrTooLarge)
{
    using quorvix::PictureRefusal;
    EXPECT_EQ(quorvix::ReadPictureFile(Write(QStringLiteral("narrow.ras"), WideSunRaster(1000))).picture.size(),
              QSize(1000, 1));
    // Wider than any picture that is read.
    const quorvix::PictureRead wide =
        quorvix::ReadPictureFile(Write(QStringLiteral("wide.ras"), WideSunRaster(quorvix::kMaxPictureSide + 1)));
    EXPECT_TRUE(wide.picture.isNull());
    EXPECT_EQ(wide.refusal, PictureRefusal::TooLarge);
    // A pipe with no writer must not hold the reading up.
    const QString fifo = m_folder.QPath(QStringLiteral("pipe.pcx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(quorvix::ReadPictureFile(fifo).refusal, PictureRefusal::Unreadable);
    ASSERT_TRUE(QDir().mkpath(m_folder.QPath(QStringLiteral("folder.png"))));
    EXPECT_EQ(quorvix::ReadPictureFile(m_folder.QPath(QStringLiteral("folder.png"))).refusal,
              PictureRefusal::Unreadable);
    EXPECT_EQ(quorvix::ReadPictureFile(m_folder.QPath(QStringLiteral("missing.png"))).refusal,
              PictureRefusal::Unreadable);
    EXPECT_EQ(quorvix::ReadPictureFile(Write(QStringLiteral("empty.png"), {})).refusal, PictureRefusal::Unreadable);
    // Larger than any picture file that is read, without a byte of it read.
    QFile large(m_folder.QPath(QStringLiteral("large.png")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(quorvix::kMaxPictureFileBytes + 1));
    large.close();
    EXPECT_EQ(quorvix::ReadPictureFile(large.fileName()).refusal, PictureRefusal::FileTooLarge);
}

}  // namespace
