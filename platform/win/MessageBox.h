#pragma once
// Message boxes with the buttons, icons and results the system's code expects.
// Tests install an answer so that no box ever blocks them.
#include <QString>

#include <functional>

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

using MessageBoxAnswer = std::function<int(const MessageBoxRequest&)>;

// Shows a modal box and returns the button pressed; closing the box counts as
// Cancel where there is one, else as the single button.
int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags);

// Replaces the box by the given answer (empty: real boxes again). Returns the
// previous answer so that a test can restore it.
MessageBoxAnswer SetMessageBoxAnswer(MessageBoxAnswer answer);

}  // namespace win
