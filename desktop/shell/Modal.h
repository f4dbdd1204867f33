#pragma once
// The one seam for message boxes and modal dialogs of the desktop program:
// tests answer them here instead of blocking on a window.
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace quorvix {

// The caption of every box of the desktop program.
inline const QString kCaption = QStringLiteral("Quorvix");

// A message box with caption "Quorvix"; flags and results as in MessageBox.h.
int QuorvixMessageBox(QWidget* parent, const QString& text, unsigned flags);

// Runs a dialog modally and returns its result.
int RunModal(QDialog& dialog);

// Tests replace running a dialog with their own answer (empty: real runs).
using ModalAnswer = std::function<int(QDialog&)>;
ModalAnswer SetModalAnswer(ModalAnswer answer);

}  // namespace quorvix
