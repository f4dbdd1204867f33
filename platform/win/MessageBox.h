#pragma once
// Message boxes with the buttons, icons and results the system's code expects.
// They sit behind a seam, so tests answer them and no box ever blocks them.
#include "MessageBoxCodes.h"
#include "Seam.h"

#include <QString>

class QWidget;

namespace win {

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
