#pragma once
// Pictures for the picture overlay: read from outside files within fixed
// bounds, resampled with the three methods of the settings, and written as
// the PNG that the signing library inserts.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace quorvix {

// A picture file larger than this is not read at all.
inline constexpr qint64 kMaxPictureFileBytes = 128LL * 1024 * 1024;
// Nor is a picture wider or higher than this many pixels.
inline constexpr int kMaxPictureSide = 16384;
// Nor one whose decoded pixels would take more than this many MiB.
inline constexpr int kMaxPictureMegabytes = 256;

// Whether a picture of that many pixels is within the bounds above.
bool WithinPictureBounds(qint64 width, qint64 height);

// The file name suffixes (lower case, without the dot) of the pictures read
// here.
QStringList PictureSuffixes();

// The one entry for outside picture bytes: the picture that the reader the
// suffix (any case) names makes of them, or a null image: for a suffix no
// reader is kept for, for bytes that reader refuses, and for a picture whose
// header declares it beyond the bounds, which is refused before it is
// decoded. The bytes never choose another reader: a decoder meant for one
// format is never handed what only claims to be another.
QImage ReadPictureBytes(const QByteArray& bytes, const QString& suffix);
// Reads the file, when it is a plain file no larger than the bound, through
// ReadPictureBytes.
QImage ReadPictureFile(const QString& path);

// Resampling methods of the "SizeMethod" setting.
enum class SizeMethod { Bilinear = 0, NearestPixel = 1, BicubicSpline = 2 };

// The picture scaled to exactly that size; a null image for an empty size.
// An unknown method counts as bilinear.
QImage ResamplePicture(const QImage& picture, QSize size, int method);

// Writes the picture as a PNG under a new name in the process's private
// temporary folder ("DDMMhhmm-XXXXXX.png": day, month, hour and minute, then
// a part that makes the name unique). Returns the path, or an empty text
// when nothing could be written.
QString WritePictureExport(const QImage& picture);

}  // namespace quorvix
