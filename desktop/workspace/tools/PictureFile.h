#pragma once
// Pictures for the picture overlay: resampled with the three methods of the
// settings, and written as the PNG that the signing library inserts. They are
// read from outside files through PictureRead.h.
#include "PictureRead.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace quorvix {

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
