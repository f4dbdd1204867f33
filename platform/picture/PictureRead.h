#pragma once
// Pictures from outside files, read within fixed bounds: the reader is the
// one the file name's extension names, the size the header declares is
// checked before anything is decoded, and the bytes never choose another
// reader. The desktop program's picture box and the signing library's
// picture insertion read through here alike.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <string>

namespace quorvix {

// A picture file larger than this is not read at all.
inline constexpr qint64 kMaxPictureFileBytes = 128LL * 1024 * 1024;
// Nor is a picture wider or higher than this many pixels.
inline constexpr int kMaxPictureSide = 16384;
// Nor one whose decoded pixels would take more than this many MiB.
inline constexpr int kMaxPictureMegabytes = 256;

// Whether a picture of that many pixels is within the bounds above.
bool WithinPictureBounds(qint64 width, qint64 height);

// The file name extensions (lower case, without the dot) of the pictures
// read here.
QStringList PictureSuffixes();

// Why a picture was not read.
enum class PictureRefusal {
    None,
    UnknownKind,   // the name's extension names no reader kept here
    Unreadable,    // missing, no access, empty, or no plain file
    FileTooLarge,  // more bytes than kMaxPictureFileBytes
    TooLarge,      // declares more pixels than the bounds allow
    Damaged,       // not what its extension says, broken, or cut short
    TooSlow,       // its decoder was given up
};

// The reason in words, for the signing library's box and for operators.
const char* PictureRefusalText(PictureRefusal refusal);

struct PictureRead {
    QImage picture;  // null when refused
    PictureRefusal refusal = PictureRefusal::None;
};

// The one entry for outside picture bytes: the picture that the reader the
// suffix (any case) names makes of them.
PictureRead ReadPictureBytes(const QByteArray& bytes, const QString& suffix);
// Reads the file, when it is a plain file no larger than the bound, through
// ReadPictureBytes with its name's extension; a name whose extension names
// no reader is refused unread. bytes, when given, gets the file's bytes as
// they were decoded.
PictureRead ReadPictureFile(const std::string& path, QByteArray* bytes = nullptr);
// The extension of the file name that path ends in, in lower case, which
// decides the reader; empty without one.
QString PictureSuffix(const std::string& path);
PictureRead ReadPictureFile(const QString& path);

}  // namespace quorvix
