#pragma once
// The file chooser of the picture box: every picture read here first, then
// each kind of picture file, then all files. It opens on the kind the user
// last chose, which it keeps among the settings.
#include <QString>

#include <optional>

class QWidget;

namespace quorvix {

// The file the user chose, or nothing when they cancelled.
std::optional<QString> ChoosePictureFile(QWidget* owner);

}  // namespace quorvix
