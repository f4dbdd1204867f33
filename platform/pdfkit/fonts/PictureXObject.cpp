#include "PictureXObject.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "FileBytes.h"
#include "JpegHeader.h"
#include "StreamData.h"

namespace pdfkit {

namespace {

// A picture file beyond this is refused before it is read.
constexpr std::int64_t kMaxPictureBytes = 256 * 1024 * 1024;

QPDFObjectHandle ImageDict(int width, int height, const char* colorSpace)
{
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(colorSpace));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    return dict;
}

QPDFObjectHandle JpegXObject(QPDF& pdf, const std::string& bytes, const JpegInfo& info)
{
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    QPDFObjectHandle dict = ImageDict(info.width, info.height, info.components == 1 ? "/DeviceGray" : "/DeviceRGB");
    for (const auto& key : dict.getKeys()) stream.getDict().replaceKey(key, dict.getKey(key));
    stream.replaceStreamData(bytes, QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
    return stream;
}

bool HasTransparency(const QImage& image)
{
    if (!image.hasAlphaChannel()) return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255) return true;
    }
    return false;
}

QPDFObjectHandle PixelXObject(QPDF& pdf, const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    const bool grey = image.isGrayscale();
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const bool transparent = HasTransparency(image);

    std::string color;
    std::string alpha;
    color.reserve(static_cast<size_t>(width) * height * (grey ? 1 : 3));
    if (transparent) alpha.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            if (grey) {
                color += static_cast<char>(qRed(pixel));
            } else {
                color += static_cast<char>(qRed(pixel));
                color += static_cast<char>(qGreen(pixel));
                color += static_cast<char>(qBlue(pixel));
            }
            if (transparent) alpha += static_cast<char>(qAlpha(pixel));
        }
    }
    QPDFObjectHandle xobject =
        NewFlateStream(pdf, color, ImageDict(width, height, grey ? "/DeviceGray" : "/DeviceRGB"));
    if (transparent)
        xobject.getDict().replaceKey("/SMask", NewFlateStream(pdf, alpha, ImageDict(width, height, "/DeviceGray")));
    return xobject;
}

}  // namespace

std::optional<Picture> LoadPicture(QPDF& pdf, const std::string& path, bool gifOnly)
{
    std::string bytes;
    if (!quorvix::ReadFileBytes(path, kMaxPictureBytes, bytes)) return std::nullopt;
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, gifOnly ? QByteArray("gif") : QByteArray());
    reader.setDecideFormatFromContent(!gifOnly);
    const QByteArray format = reader.format().toLower();
    if (gifOnly && format != "gif") return std::nullopt;
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return std::nullopt;

    Picture picture;
    picture.width = image.width();
    picture.height = image.height();
    if (format == "jpeg" || format == "jpg") {
        // CMYK JPEGs vary in how their inks are stored: those go through QImage.
        const auto info = ParseJpegHeader(bytes);
        if (info && info->components != 4 && info->width == picture.width && info->height == picture.height) {
            picture.xobject = JpegXObject(pdf, bytes, *info);
            return picture;
        }
    }
    picture.xobject = PixelXObject(pdf, image);
    return picture;
}

}  // namespace pdfkit
