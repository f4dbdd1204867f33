#pragma once
// The small icons and cursors that controls and tool windows load by resource
// id. They are drawn once in code and kept, so nothing is read from disk.
#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace quorvix {

// Icons (24 x 24).
constexpr int IDI_ACCEPT = 131;
constexpr int IDI_CLEAR = 435;
constexpr int IDI_OPEN_PICTURE = 444;
constexpr int IDI_CLOSE = 445;

// Cursors.
constexpr int IDC_PRESSED = 135;
constexpr int IDC_HOVER = 138;
constexpr int IDC_ERASER = 142;
constexpr int IDC_PEN = 143;

// The icon of a resource id (its low 16 bits); a null pixmap for an unknown id.
QPixmap LoadIconResource(int id);

// The cursor of a resource id; the arrow for an unknown id.
QCursor LoadCursorResource(int id);

// A PNG picture of the compiled-in resources; null when there is none. Read
// as PNG: left to guess the format from the bytes, the picture reader would
// first load every picture-format plugin there is, at start-up.
QPixmap ReadPngPicture(const QString& path);
// The same as an icon, read when it is first drawn: menus hold many, and
// most are never opened.
QIcon PngPictureIcon(const QString& path);

}  // namespace quorvix
