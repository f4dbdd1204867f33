#pragma once
// Running a dialog modally, behind a seam, so tests answer dialogs instead of
// blocking on a window.
#include "Seam.h"

class QDialog;

namespace win {

// Whoever runs the dialogs: QDialog::exec in production.
class IModalDialogs {
public:
    virtual ~IModalDialogs() = default;
    // Runs the dialog modally and returns its result.
    virtual int Run(QDialog& dialog) = 0;
    static IModalDialogs& Production();
};

// Runs a dialog through the seam and returns its result.
int RunModal(QDialog& dialog);

}  // namespace win
