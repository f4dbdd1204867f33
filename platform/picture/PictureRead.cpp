#include "PictureRead.h"

#include "CutPicture.h"
#include "FileBytes.h"
#include "PictureMagick.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <string>
#include <string_view>

namespace quorvix {

namespace {

struct QtReader {
    const char* suffix;
    const char* format;
};

// The suffixes that Qt's own readers serve, each by the one format it names.
// Qt reads more (drawings, icons, bitmaps in C source), but none of those is
// a picture to insert, and some of them are slow to parse.
constexpr QtReader kQtReaders[] = {
    {"bmp", "bmp"}, {"gif", "gif"}, {"jpg", "jpeg"}, {"jpeg", "jpeg"}, {"png", "png"}, {"pnm", "ppm"},   {"pbm", "pbm"},
    {"pgm", "pgm"}, {"ppm", "ppm"}, {"tif", "tiff"}, {"tiff", "tiff"}, {"tga", "tga"}, {"webp", "webp"},
};

const char* QtFormatFor(const QString& suffix)
{
    const QString lower = suffix.toLower();
    for (const auto& reader : kQtReaders)
        if (lower == QLatin1String(reader.suffix)) return reader.format;
    return nullptr;
}

std::string_view View(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

PictureRead ReadWithQt(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {{}, PictureRefusal::Damaged};
    QImageReader reader(&buffer, format);
    // The named format only: what the bytes look like chooses nothing.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    // Bounds the memory a hostile header can ask for before any pixel is read.
    reader.setAllocationLimit(kMaxPictureMegabytes);
    // The size the header declares, where the reader can tell it without
    // decoding; the picture is refused before its pixels are decoded.
    const QSize size = reader.size();
    if (size.isValid() && !WithinPictureBounds(size.width(), size.height())) return {{}, PictureRefusal::TooLarge};
    // Some of Qt's readers fill what a cut file lacks and call it read.
    if (IsCutShort(format, View(bytes))) return {{}, PictureRefusal::Damaged};
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) return {{}, PictureRefusal::Damaged};
    if (!WithinPictureBounds(picture.width(), picture.height())) return {{}, PictureRefusal::TooLarge};
    return {picture, PictureRefusal::None};
}

}  // namespace

bool WithinPictureBounds(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height * 4 <= qint64(kMaxPictureMegabytes) * 1024 * 1024;
}

QStringList PictureSuffixes()
{
    QStringList suffixes;
    for (const auto& reader : kQtReaders) suffixes << QString::fromLatin1(reader.suffix);
    for (const QString& suffix : MagickSuffixes())
        if (!suffixes.contains(suffix)) suffixes << suffix;
    return suffixes;
}

const char* PictureRefusalText(PictureRefusal refusal)
{
    switch (refusal) {
        case PictureRefusal::None:
            return "";
        case PictureRefusal::UnknownKind:
            return "its name does not end in the extension of a picture format that can be read";
        case PictureRefusal::Unreadable:
            return "the file cannot be read";
        case PictureRefusal::FileTooLarge:
            return "the file is larger than 128 MB";
        case PictureRefusal::TooLarge:
            return "the picture has more pixels than can be read";
        case PictureRefusal::Damaged:
            return "the file is not a picture of the kind its extension names, or it is damaged";
        case PictureRefusal::TooSlow:
            return "the picture takes too long to decode";
    }
    return "";
}

PictureRead ReadPictureBytes(const QByteArray& bytes, const QString& suffix)
{
    if (bytes.isEmpty()) return {{}, PictureRefusal::Unreadable};
    if (bytes.size() > kMaxPictureFileBytes) return {{}, PictureRefusal::FileTooLarge};
    const char* format = QtFormatFor(suffix);
    if (!format) return ReadMagickPicture(bytes, suffix);
    PictureRead read = ReadWithQt(bytes, format);
    // Targa files without the 2.0 footer, which Qt's reader does not take.
    // One that it takes and finds cut short is not handed on: the coder
    // would read the footer as the last of its pixels.
    if (read.refusal == PictureRefusal::Damaged && MagickSuffixes().contains(suffix.toLower()) &&
        !IsCutShort(format, View(bytes)))
        return ReadMagickPicture(bytes, suffix);
    return read;
}

QString PictureSuffix(const std::string& path)
{
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? QString() : QString::fromStdString(name.substr(dot + 1)).toLower();
}

PictureRead ReadPictureFile(const std::string& path, QByteArray* bytesRead)
{
    const QString suffix = PictureSuffix(path);
    // The name decides the reader: a name that names none is refused unread.
    if (!QtFormatFor(suffix) && !MagickSuffixes().contains(suffix.toLower())) return {{}, PictureRefusal::UnknownKind};
    // Read once: what was measured is what is decoded, whatever the name
    // points to by then.
    QByteArray bytes;
    OutsideFileError error = OutsideFileError::None;
    if (!ReadFileBytes(path, kMaxPictureFileBytes, bytes, &error))
        return {{}, error == OutsideFileError::TooLarge ? PictureRefusal::FileTooLarge : PictureRefusal::Unreadable};
    if (bytesRead) *bytesRead = bytes;
    return ReadPictureBytes(bytes, suffix);
}

PictureRead ReadPictureFile(const QString& path)
{
    return ReadPictureFile(QFile::encodeName(path).toStdString());
}

}  // namespace quorvix
