#pragma once
// Message boxes with the buttons, icons and results the system's code expects.
// They sit behind a seam, so tests answer them and no box ever blocks them.
#include "Seam.h"

#include <QString>

class QWidget;

namespace win {

// Button sets and icons, combined with '|'.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONMASK = 0xF0;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest {
    QString text;
    QString caption;
    unsigned flags = MB_OK;
};

// Whoever shows the boxes: Qt's message box in production.
class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Shows a modal box and returns the button pressed.
    virtual int Show(QWidget* parent, const MessageBoxRequest& request) = 0;
    static IMessageBoxes& Production();
};

// Shows a modal box through the seam and returns the button pressed; closing
// the box counts as Cancel where there is one, else as the single button.
int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags);

}  // namespace win
