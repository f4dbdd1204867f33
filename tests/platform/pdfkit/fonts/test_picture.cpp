/*
 * Checks picture loading and placing: FitMeet scales a picture into a box keeping its aspect,
 * PictureOperators draws it, and LoadPicture turns a file into an image XObject with the filter,
 * colour space and soft mask its format needs, or throws PictureRefused with a reason.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "Fitting.h"
#include "PdfTools.h"
#include "PictureXObject.h"
#include "TestFolder.h"

namespace {

// A 2 x 1 GIF: red, then blue; the red's palette index is the transparent colour.
const std::string kTransparentGif = std::string(
    "GIF89a\x02\x00\x01\x00\x80\x00\x00"
    "\xFF\x00\x00\x00\x00\xFF"
    "\x21\xF9\x04\x01\x00\x00\x00\x00"
    "\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00"
    "\x02\x02\x44\x0A\x00\x3B",
    43);

// Writes raw bytes to a file in the folder and returns its path.
std::string Write(const TestFolder& folder, const char* name, const std::string& bytes)
{
    const std::string path = folder.Path(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

std::string Save(const TestFolder& folder, const char* name, const QImage& image, const char* format)
{
    const std::string path = folder.Path(name);
    // The save is checked so a case never tests a file that was not written.
    EXPECT_TRUE(image.save(QString::fromStdString(path), format)) << name;
    return path;
}

std::string Filter(pdfkit::Picture picture)
{
    QPDFObjectHandle filter = picture.xobject.getDict().getKey("/Filter");
    // An empty string means there is no /Filter, or it is not a single name.
    return filter.isName() ? filter.getName() : std::string();
}

std::string Decoded(QPDFObjectHandle stream)
{
    // qpdf_dl_generalized undoes filters such as Flate, so the result is the raw samples of a
    // PNG-made image.
    auto buffer = stream.getStreamData(qpdf_dl_generalized);
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

}  // namespace

TEST(FitMeet, KeepsAspectInLowerLeftCorner)
{
    struct Case {
        double boxW, boxH, picW, picH;
        double width, height;
    } cases[] = {
        {150, 75, 4, 1, 150, 37.5},
        {150, 75, 1, 4, 18.75, 75},
        {150, 75, 200, 100, 150, 75},
        {150, 75, 1, 1, 75, 75},
    };
    for (const Case& c : cases) {
        const auto placed = pdfkit::FitMeet(28, 711, c.boxW, c.boxH, c.picW, c.picH);
        ASSERT_TRUE(placed);
        EXPECT_DOUBLE_EQ(placed->x, 28);
        EXPECT_DOUBLE_EQ(placed->y, 711);
        EXPECT_DOUBLE_EQ(placed->width, c.width) << c.picW << "x" << c.picH;
        EXPECT_DOUBLE_EQ(placed->height, c.height) << c.picW << "x" << c.picH;
    }
    EXPECT_FALSE(pdfkit::FitMeet(0, 0, 0, 75, 4, 1));
    // A box of zero or negative width or height gives no placement.
    EXPECT_FALSE(pdfkit::FitMeet(0, 0, 150, -1, 4, 1));
    // The cm matrix scales the unit square of the image to the placed size and moves it to the
    // corner, inside q / Q.
    EXPECT_EQ(pdfkit::PictureOperators("Im1", {28, 711, 150, 37.5}), "q\n150 0 0 37.5 28 711 cm\n/Im1 Do\nQ\n");
}

TEST(LoadPicture, EachFormatBecomesAnImage)
{
    TestFolder folder;
    QImage colour(6, 3, QImage::Format_RGB32);
    colour.fill(QColor(10, 200, 30));
    QImage grey(6, 3, QImage::Format_Grayscale8);
    grey.fill(128);

    struct Case {
        std::string path;
        const char* filter;
        const char* colorSpace;
    } cases[] = {
        {Save(folder, "c.png", colour, "PNG"), "/FlateDecode", "/DeviceRGB"},
        {Save(folder, "g.png", grey, "PNG"), "/FlateDecode", "/DeviceGray"},
        {Save(folder, "c.jpg", colour, "JPEG"), "/DCTDecode", "/DeviceRGB"},
        {Save(folder, "g.jpg", grey, "JPEG"), "/DCTDecode", "/DeviceGray"},
        {Save(folder, "c.bmp", colour, "BMP"), "/FlateDecode", "/DeviceRGB"},
        {Save(folder, "c.tif", colour, "TIFF"), "/FlateDecode", "/DeviceRGB"},
        {Save(folder, "C.JPEG", colour, "JPEG"), "/DCTDecode", "/DeviceRGB"},
    };
    QPDF pdf;
    pdf.emptyPDF();
    for (const Case& c : cases) {
        pdfkit::Picture picture = pdfkit::LoadPicture(pdf, c.path, false);
        EXPECT_EQ(picture.width, 6);
        EXPECT_EQ(picture.height, 3);
        EXPECT_EQ(Filter(picture), c.filter) << c.path;
        EXPECT_EQ(picture.xobject.getDict().getKey("/ColorSpace").getName(), c.colorSpace) << c.path;
        // Fully opaque pictures get no soft mask.
        EXPECT_FALSE(picture.xobject.getDict().hasKey("/SMask")) << c.path;
    }
    // A JPEG goes in byte for byte.
    const std::string jpeg = cases[2].path;
    pdfkit::Picture picture = pdfkit::LoadPicture(pdf, jpeg, false);
    auto raw = picture.xobject.getRawStreamData();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize()), ReadFile(jpeg));
}

TEST(LoadPicture, AlphaAndGifTransparencyBecomeSoftMasks)
{
    TestFolder folder;
    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(255, 0, 0, 0));
    alpha.setPixel(1, 0, qRgba(0, 0, 255, 255));
    // Pixel 0 is red and fully transparent, pixel 1 blue and opaque, the same layout as the GIF.
    const std::string png = Save(folder, "a.png", alpha, "PNG");
    const std::string gif = Write(folder, "t.gif", kTransparentGif);

    QPDF pdf;
    pdf.emptyPDF();
    // The GIF is loaded both with and without gifOnly, and each way must give the same mask.
    for (const auto& [path, gifOnly] : {std::pair{png, false}, std::pair{gif, true}, std::pair{gif, false}}) {
        pdfkit::Picture picture = pdfkit::LoadPicture(pdf, path, gifOnly);
        QPDFObjectHandle mask = picture.xobject.getDict().getKey("/SMask");
        ASSERT_TRUE(mask.isStream()) << path;
        // The mask holds alpha 0 for the first pixel and 255 for the second.
        EXPECT_EQ(Decoded(mask), std::string("\x00\xFF", 2)) << path;
        // The first three bytes are the transparent pixel, whose colour is not checked; the opaque
        // one must come out blue.
        EXPECT_EQ(Decoded(picture.xobject).substr(3), std::string("\x00\x00\xFF", 3)) << path;
    }
}

TEST(LoadPicture, RefusesWhatItCannotUseWithItsReason)
{
    TestFolder folder;
    QImage colour(4, 4, QImage::Format_RGB32);
    colour.fill(Qt::red);
    const std::string png = Save(folder, "c.png", colour, "PNG");
    const std::string jpeg = ReadFile(Save(folder, "c.jpg", colour, "JPEG"));
    // A PNG header that declares 100000 x 100000 pixels, with a few bytes after it.
    std::string giant = ReadFile(png).substr(0, 33);
    // The width and height fields of the IHDR chunk are overwritten, and the chunk's CRC-32 over
    // bytes 12 to 28 is computed again below so only the size is wrong.
    giant.replace(16, 8, std::string("\x00\x01\x86\xA0\x00\x01\x86\xA0", 8));
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : giant.substr(12, 17)) {
        crc ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    // The CRC is stored big-endian right after the chunk data, at bytes 29 to 32.
    for (int i = 0; i < 4; ++i) giant[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    struct Case {
        std::string path;
        bool gifOnly;
        const char* reason;
    } cases[] = {
        {folder.Path("missing.png"), false, "the file cannot be read"},
        {Write(folder, "empty.png", ""), false, "the file cannot be read"},
        {folder.Path(""), false, "its name does not end"},
        {Write(folder, "text.png", "this is no picture"), false, "not a picture of the kind"},
        {Write(folder, "cut.gif", kTransparentGif.substr(0, 20)), true, "not a picture of the kind"},
        {Write(folder, "cut.jpg", jpeg.substr(0, jpeg.size() / 3)), false, "not a picture of the kind"},
        {png, true, "does not end in .gif"},  // a PNG where a GIF is asked for
        // The bytes never choose the reader: a JPEG or a drawing under
        // another format's name, and a name that names no reader.
        {Write(folder, "jpeg.png", jpeg), false, "not a picture of the kind"},
        {Write(folder, "drawing.png", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>"), false,
         "not a picture of the kind"},
        {Write(folder, "drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>"), false,
         "its name does not end"},
        {Write(folder, "picture", ReadFile(png)), false, "its name does not end"},
        {Write(folder, "giant.png", giant + ReadFile(png).substr(33)), false, "more pixels than can be read"},
    };
    QPDF pdf;
    pdf.emptyPDF();
    for (const Case& c : cases) {
        // Each case must throw, and the reason's text is matched as a substring of what().
        SCOPED_TRACE(c.path);
        try {
            pdfkit::LoadPicture(pdf, c.path, c.gifOnly);
            ADD_FAILURE() << "read";
        } catch (const pdfkit::PictureRefused& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.reason), std::string::npos) << refused.what();
        }
    }
}
