/*
 * Turns a picture file into a qpdf image XObject owned by the given QPDF. LoadPicture reads and
 * decodes the file once. A JPEG whose frame header fits is wrapped with its original bytes under
 * DCTDecode. Any other picture has its decoded pixels written as a Flate stream, with a second
 * stream as a soft mask when any pixel is not fully opaque.
 */
#include "PictureXObject.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include "JpegHeader.h"
#include "PictureRead.h"
#include "StreamData.h"

namespace pdfkit {

namespace {

QPDFObjectHandle ImageDict(int width, int height, const char* colorSpace)
{
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(colorSpace));
    // Every image made here holds one byte per component.
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    return dict;
}

QPDFObjectHandle JpegXObject(QPDF& pdf, const std::string& bytes, const JpegInfo& info)
{
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    // Only one- or three-component JPEGs reach this, since LoadPicture sends four-component files
    // through the pixel path.
    QPDFObjectHandle dict = ImageDict(info.width, info.height, info.components == 1 ? "/DeviceGray" : "/DeviceRGB");
    for (const auto& key : dict.getKeys()) stream.getDict().replaceKey(key, dict.getKey(key));
    // The JPEG bytes are stored as they are, and the viewer decodes them.
    stream.replaceStreamData(bytes, QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
    return stream;
}

bool HasTransparency(const QImage& image)
{
    // An alpha channel that is opaque everywhere gets no soft mask. The scan stops at the first
    // pixel below 255.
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
    // For a grey image only the red channel is written, since its red, green and blue are equal.
    const bool grey = image.isGrayscale();
    // ARGB32 is not premultiplied, so the colour bytes carry no alpha blended into them.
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
    // The colour bytes run row by row from the top, one or three per pixel. The alpha plane
    // becomes its own DeviceGray image, named as /SMask.
    QPDFObjectHandle xobject =
        NewFlateStream(pdf, color, ImageDict(width, height, grey ? "/DeviceGray" : "/DeviceRGB"));
    if (transparent)
        xobject.getDict().replaceKey("/SMask", NewFlateStream(pdf, alpha, ImageDict(width, height, "/DeviceGray")));
    return xobject;
}

}  // namespace

Picture LoadPicture(QPDF& pdf, const std::string& path, bool gifOnly)
{
    const QString suffix = quorvix::PictureSuffix(path);
    // The name is checked before the file is read, so a wrong extension is refused at once.
    if (gifOnly && suffix != "gif")
        throw PictureRefused("a GIF picture is asked for and the file's name does not end in .gif");
    QByteArray bytes;
    const quorvix::PictureRead read = quorvix::ReadPictureFile(path, &bytes);
    if (read.picture.isNull()) throw PictureRefused(quorvix::PictureRefusalText(read.refusal));
    const QImage& image = read.picture;

    Picture picture;
    picture.width = image.width();
    picture.height = image.height();
    const std::string_view raw(bytes.constData(), static_cast<size_t>(bytes.size()));
    // CMYK JPEGs vary in how their inks are stored: those go through QImage.
    const auto info = suffix == "jpg" || suffix == "jpeg" ? ParseJpegHeader(raw) : std::nullopt;
    // The original bytes are used only when the frame header agrees with the decoded size. A 640
    // by 480 file whose header says 640 by 480 goes in unchanged; any disagreement falls back to
    // the decoded pixels.
    if (info && info->components != 4 && info->width == picture.width && info->height == picture.height) {
        picture.xobject = JpegXObject(pdf, std::string(raw), *info);
        return picture;
    }
    picture.xobject = PixelXObject(pdf, image);
    return picture;
}

}  // namespace pdfkit
