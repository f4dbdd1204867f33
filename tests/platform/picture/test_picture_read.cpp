// Picture files from outside: each through the reader its suffix names, and
// the files refused, with their reasons, before or while decoding.
#include "CutPicture.h"
#include "Jpeg2000Header.h"
#include "PictureRead.h"
#include "TestFolder.h"

#include <Magick++.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <cstdint>
#include <cstdlib>
#include <functional>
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

// Numbers as the headers of picture files store them.
QByteArray Little(uint32_t v, int bytes)
{
    QByteArray number;
    for (int i = 0; i < bytes; ++i) number.append(char((v >> (8 * i)) & 0xFF));
    return number;
}

QByteArray Big(uint32_t v, int bytes)
{
    QByteArray number;
    for (int i = bytes - 1; i >= 0; --i) number.append(char((v >> (8 * i)) & 0xFF));
    return number;
}

// The header of a grey Sun raster whose pixels take length bytes.
QByteArray SunRasterHeader(uint32_t width, uint32_t height, uint32_t length)
{
    QByteArray sun;
    for (const uint32_t v : {0x59A66A95u, width, height, 8u, length, 1u, 0u, 0u}) sun += Big(v, 4);
    return sun;
}

// A grey Sun raster one pixel high: too wide for the library to write.
QByteArray WideSunRaster(int width)
{
    const int row = width + width % 2;  // rows are padded to 16 bits
    return SunRasterHeader(uint32_t(width), 1, uint32_t(row)) + QByteArray(row, char(0x80));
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

// Pictures that a header of a few bytes declares, with a few bytes of
// pixels behind it.
const QByteArray kFewPixels(12, char(0x80));

// 24 bits a pixel, uncompressed.
QByteArray BitmapHeader(uint32_t width, uint32_t height)
{
    return "BM" + Little(66, 4) + Little(0, 4) + Little(54, 4) + Little(40, 4) + Little(width, 4) + Little(height, 4) +
           Little(1, 2) + Little(24, 2) + QByteArray(24, '\0') + kFewPixels;
}

// Two colours, and the codes for a clear, one pixel and the end.
QByteArray GifHeader(uint32_t width, uint32_t height)
{
    const QByteArray size = Little(width, 2) + Little(height, 2);
    return "GIF89a" + size + QByteArray("\x80\0\0\0\0\0\xff\xff\xff,\0\0\0\0", 14) + size +
           QByteArray("\0\x02\x02\x4c\x01\0;", 7);
}

// Three planes of 8 bits, run-length coded.
QByteArray PcxHeader(uint32_t width, uint32_t height)
{
    return QByteArray("\x0a\x05\x01\x08\0\0\0\0", 8) + Little(width - 1, 2) + Little(height - 1, 2) + Little(72, 2) +
           Little(72, 2) + QByteArray(49, '\0') + "\x03" + Little(width, 2) + Little(1, 2) + QByteArray(58, '\0') +
           QByteArray("\xc2\x80\xc2\x80\xc2\x80", 6);
}

QByteArray PgxHeader(uint32_t width, uint32_t height)
{
    return "PG ML +8 " + QByteArray::number(width) + " " + QByteArray::number(height) + "\n" + kFewPixels;
}

QByteArray PnmHeader(uint32_t width, uint32_t height)
{
    return "P6\n" + QByteArray::number(width) + " " + QByteArray::number(height) + "\n255\n" + kFewPixels;
}

QByteArray TargaFooter()
{
    return Little(0, 4) + Little(0, 4) + QByteArray("TRUEVISION-XFILE.\0", 18);
}

// 24 bits a pixel, uncompressed, top row first.
QByteArray TargaHeader(uint32_t width, uint32_t height)
{
    return QByteArray("\0\0\x02\0\0\0\0\0\0\0\0\0", 12) + Little(width, 2) + Little(height, 2) + "\x18\x20" +
           kFewPixels;
}

// One strip of grey, 8 bits a pixel, uncompressed.
QByteArray TiffHeader(uint32_t width, uint32_t height)
{
    const struct {
        uint32_t tag, type, value;
    } entries[] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},
                   {259, 3, 1},     {262, 3, 1},      {273, 4, 122},
                   {277, 3, 1},     {278, 4, height}, {279, 4, width * height}};
    QByteArray tiff = QByteArray("II*\0", 4) + Little(8, 4) + Little(9, 2);
    for (const auto& e : entries) tiff += Little(e.tag, 2) + Little(e.type, 2) + Little(1, 4) + Little(e.value, 4);
    return tiff + Little(0, 4) + kFewPixels;
}

// A JPEG 2000 file whose codestream and header box declare another size
// than its pixels have, in a single tile.
QByteArray WithJpeg2000Size(QByteArray jpeg2000, uint32_t width, uint32_t height)
{
    const qsizetype siz = jpeg2000.indexOf("\xff\x51");
    EXPECT_GT(siz, 0);
    const QByteArray size = Big(width, 4) + Big(height, 4);
    jpeg2000.replace(siz + 6, 8, size).replace(siz + 22, 8, size);
    const qsizetype ihdr = jpeg2000.indexOf("ihdr");
    if (ihdr >= 0) jpeg2000.replace(ihdr + 4, 8, Big(height, 4) + Big(width, 4));
    return jpeg2000;
}

// A JPEG file whose frame header declares another size than its pixels have.
QByteArray WithJpegFrameSize(QByteArray jpeg, uint32_t width, uint32_t height)
{
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    EXPECT_GT(frame, 0);
    return jpeg.replace(frame + 5, 4, Big(height, 2) + Big(width, 2));
}

// The same for a PNG file's header chunk, with its check value.
QByteArray WithPngSize(QByteArray png, uint32_t width, uint32_t height)
{
    png.replace(16, 8, Big(width, 4) + Big(height, 4));
    const auto crc = ::crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17);
    return png.replace(29, 4, Big(uint32_t(crc), 4));
}

// A picture written by Qt's own writer, which does not meet the library's
// handlers of the TIFF library that both use.
QByteArray QtWritten(const QImage& picture, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(picture));
    return buffer.data();
}

QImage QtTwoColours(const QColor& left, const QColor& right)
{
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(right);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) picture.setPixelColor(x, y, left);
    return picture;
}

// Noise in that many colours, the same each time.
QImage Noise(int width, int height, int colours)
{
    QImage picture(width, height, QImage::Format_RGB32);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int v = int(seed >> 16) % colours;
            picture.setPixel(x, y, qRgb(v * 37 % 256, v * 91 % 256, v * 13 % 256));
        }
    return picture;
}

// The picture written by the library's coder, with what the writer is told first.
QByteArray MagickWritten(const QImage& picture, const char* coder,
                         const std::function<void(Magick::Image&)>& tell = nullptr)
{
    Magick::InitializeMagick(nullptr);
    Magick::Image image(size_t(picture.width()), size_t(picture.height()), "BGRA", Magick::CharPixel,
                        picture.constBits());
    if (tell) tell(image);
    Magick::Blob blob;
    image.write(&blob, coder);
    return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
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

// Every kind the picture chooser offers, whole, cut short, and as a header
// of a few bytes that declares millions of pixels. Some of the readers fill
// what is missing with black and call it a picture; none may.
TEST_F(PictureReadTest, RefusesEveryKindWhoseDataEndsBeforeItsPicture)
{
    const QByteArray tga = TwoColours("TGA", "blue", "yellow");
    const struct {
        const char* name;
        QByteArray whole;
        const char* left;
        const char* right;
        QByteArray header;  // declares 8000 x 8000 pixels, or 4000 x 4000 where the library reads
        int unneeded = 0;   // bytes at the end that no reader goes on to
    } kinds[] = {
        {"picture.bmp", TwoColours("BMP", "red", "blue"), "red", "blue", BitmapHeader(8000, 8000)},
        {"picture.gif", TwoColours("GIF", "red", "blue"), "red", "blue", GifHeader(8000, 8000), 2},  // end, trailer
        {"picture.jp2", TwoColours("JP2", "red", "blue"), "red", "blue",
         WithJpeg2000Size(TwoColours("JP2", "red", "blue"), 4000, 4000)},
        {"picture.jpc", TwoColours("J2K", "red", "blue"), "red", "blue",
         WithJpeg2000Size(TwoColours("J2K", "red", "blue"), 4000, 4000)},
        {"picture.jpg", TwoColours("JPEG", "red", "blue"), "red", "blue",
         WithJpegFrameSize(TwoColours("JPEG", "red", "blue"), 8000, 8000)},
        {"picture.pcx", TwoColours("PCX", "red", "blue"), "red", "blue", PcxHeader(4000, 4000)},
        {"picture.pgx", TwoColours("PGX", "white", "black"), "white", "black", PgxHeader(4000, 4000)},
        {"picture.png", TwoColours("PNG", "red", "blue"), "red", "blue",
         WithPngSize(TwoColours("PNG", "red", "blue"), 8000, 8000), 12},  // the end chunk
        {"picture.pnm", TwoColours("PPM", "red", "blue"), "red", "blue", PnmHeader(8000, 8000)},
        {"picture.ras", TwoColours("SUN", "red", "blue"), "red", "blue",
         SunRasterHeader(4000, 4000, 4000 * 4000) + kFewPixels},
        {"no footer.tga", tga, "blue", "yellow", TargaHeader(4000, 4000)},
        {"footer.tga", tga + TargaFooter(), "blue", "yellow", TargaHeader(8000, 8000) + TargaFooter()},
        {"picture.tif", QtWritten(QtTwoColours(Qt::red, Qt::blue), "tiff"), "red", "blue", TiffHeader(8000, 8000)},
    };
    for (const auto& k : kinds) {
        const QString name = QString::fromLatin1(k.name);
        {
            SCOPED_TRACE(std::string(k.name) + ", whole");
            const QImage picture = quorvix::ReadPictureFile(Write(name, k.whole)).picture;
            ASSERT_EQ(picture.size(), QSize(40, 10));
            EXPECT_TRUE(Near(picture.pixelColor(5, 5), QColor(QString::fromLatin1(k.left))));
            EXPECT_TRUE(Near(picture.pixelColor(35, 5), QColor(QString::fromLatin1(k.right))));
        }
        // A Targa file keeps its footer however its pixels end.
        const bool footer = k.whole.endsWith(TargaFooter());
        const auto cut = [&](qsizetype length) {
            return footer ? k.whole.left(length - TargaFooter().size()) + TargaFooter() : k.whole.left(length);
        };
        const struct {
            const char* how;
            QByteArray bytes;
        } damaged[] = {
            {"cut in half", cut(k.whole.size() / 2)},
            {"its last eighth cut off", cut(k.whole.size() - k.whole.size() / 8)},
            {"its last pixel cut off", cut(k.whole.size() - k.unneeded - 4)},
            {"a header declaring more", k.header},
        };
        for (const auto& d : damaged) {
            SCOPED_TRACE(std::string(k.name) + ", " + d.how);
            const quorvix::PictureRead read = quorvix::ReadPictureFile(Write(name, d.bytes));
            EXPECT_TRUE(read.picture.isNull()) << "read as " << read.picture.width() << " x " << read.picture.height();
            EXPECT_EQ(read.refusal, quorvix::PictureRefusal::Damaged);
        }
    }
}

// The kinds that Qt's readers would fill, in the forms their files take: the
// whole file is read, and a file cut anywhere in its pixels is told from its
// bytes alone, whatever its readers never need at its end aside.
TEST(CutPicture, TellsAFileCutAnywhereInItsPixels)
{
    const struct {
        const char* name;
        const char* format;
        QByteArray bytes;
        int unneeded;  // bytes at the end that no reader goes on to
    } cases[] = {
        {"24 bits.bmp", "bmp", QtWritten(Noise(37, 23, 256), "bmp"), 0},
        {"with masks.bmp", "bmp", MagickWritten(Noise(37, 23, 256), "BMP"), 0},
        {"short header.bmp", "bmp", MagickWritten(Noise(37, 23, 256), "BMP2"), 0},
        {"one bit.bmp", "bmp",
         MagickWritten(Noise(37, 23, 2), "BMP3", [](Magick::Image& image) { image.type(Magick::BilevelType); }), 0},
        {"run-length.bmp", "bmp",
         MagickWritten(Noise(61, 47, 16), "BMP3",
                       [](Magick::Image& image) {
                           image.type(Magick::PaletteType);
                           image.compressType(Magick::RLECompression);
                       }),
         2},  // the end code
        // Enough colours to fill the table of codes and start it again.
        {"noise.gif", "gif", MagickWritten(Noise(128, 64, 256), "GIF"), 4},  // the last code, end, trailer
        {"interlaced.gif", "gif",
         MagickWritten(Noise(61, 47, 2), "GIF",
                       [](Magick::Image& image) { image.interlaceType(Magick::LineInterlace); }),
         4},
        {"baseline.jpg", "jpeg", MagickWritten(Noise(61, 47, 256), "JPEG"), 0},
        {"subsampled.jpg", "jpeg", QtWritten(Noise(61, 47, 256), "jpeg"), 0},
        {"grey.jpg", "jpeg",
         MagickWritten(Noise(61, 47, 256), "JPEG", [](Magick::Image& image) { image.type(Magick::GrayscaleType); }), 0},
        {"progressive.jpg", "jpeg",
         MagickWritten(Noise(61, 47, 256), "JPEG",
                       [](Magick::Image& image) { image.interlaceType(Magick::PlaneInterlace); }),
         0},
        {"footer.tga", "tga", MagickWritten(Noise(37, 23, 256), "TGA") + TargaFooter(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string_view whole(c.bytes.constData(), size_t(c.bytes.size()));
        EXPECT_FALSE(
            quorvix::ReadPictureBytes(c.bytes, QFileInfo(QString::fromLatin1(c.name)).suffix()).picture.isNull());
        EXPECT_FALSE(quorvix::IsCutShort(c.format, whole));
        const bool footer = c.bytes.endsWith(TargaFooter());
        const size_t keep = footer ? size_t(TargaFooter().size()) : 0;
        // From the first bytes that name the kind, or its whole header.
        for (size_t length = footer ? 18 : 6; length + keep + c.unneeded < whole.size(); ++length) {
            const std::string bytes =
                std::string(whole.substr(0, length)) + std::string(whole.substr(whole.size() - keep));
            if (!quorvix::IsCutShort(c.format, bytes)) {
                ADD_FAILURE() << "whole when cut to " << length << " of " << whole.size() << " bytes";
                break;
            }
        }
    }
    // Bytes that are not such a picture are their reader's to refuse.
    EXPECT_FALSE(quorvix::IsCutShort("bmp", "GIF89a"));
    EXPECT_FALSE(quorvix::IsCutShort("jpeg", "BM"));
    // Codes of 0 bits give no pixels: Qt would show the background alone.
    QByteArray noCodes = GifHeader(40, 10);
    noCodes[29] = 0;
    EXPECT_TRUE(quorvix::IsCutShort("gif", std::string_view(noCodes.constData(), size_t(noCodes.size()))));
}

}  // namespace
