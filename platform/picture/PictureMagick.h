#pragma once
// Pictures in formats that Qt's readers do not cover (JPEG 2000, PCX, PGX,
// Sun raster, Targa files without the 2.0 footer), read with ImageMagick's
// coders under the bounds of PictureRead.h.
#include "PictureRead.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvix {

// The file name suffixes (lower case, without the dot) a coder is kept for.
QStringList MagickSuffixes();

// The picture that the coder for the file suffix (any case) makes of the
// bytes, or the refusal: for a suffix no coder is kept for, for bytes that
// coder refuses, that declare a picture beyond the bounds (for JPEG 2000,
// whose decoder is slow, tighter ones), which are refused before they are
// decoded, or that take too long to decode. The coder is always the one the
// suffix names, never one the library would choose from the bytes: most of
// its coders were never meant for outside files.
PictureRead ReadMagickPicture(const QByteArray& bytes, const QString& suffix);

}  // namespace quorvix
