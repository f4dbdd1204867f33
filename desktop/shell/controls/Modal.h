#pragma once
// Message boxes and modal dialogs of the desktop program; both go through the
// platform's seams (MessageBox.h, ModalDialog.h), where tests answer them.
#include <QString>

class QDialog;
class QWidget;

namespace quorvix {

// The caption of every box of the desktop program.
inline const QString kCaption = QStringLiteral("Quorvix");

// A message box with caption "Quorvix"; flags and results as in MessageBox.h.
int QuorvixMessageBox(QWidget* parent, const QString& text, unsigned flags);

// Runs a dialog modally and returns its result.
int RunModal(QDialog& dialog);

}  // namespace quorvix
