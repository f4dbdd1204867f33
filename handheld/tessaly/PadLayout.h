#pragma once
// The pad's two dialog layouts, one for a screen taller than wide and one for
// a screen wider than tall, and the screen that chooses between them.
#include <QRect>
#include <QSize>

#include "Seam.h"

class QWidget;

// One layout of the pad's dialog, in dialog units.
struct PadDialogTemplate {
    QSize size;
    QRect clear;  // the "Clear" button
};

// Portrait and landscape.
inline constexpr PadDialogTemplate IDD_TESSALY_DIALOG{QSize(156, 129), QRect(6, 3, 50, 14)};
inline constexpr PadDialogTemplate IDD_TESSALY_DIALOG_WIDE{QSize(210, 129), QRect(7, 7, 50, 14)};

// The portrait layout when the screen is taller than wide, else the landscape one.
const PadDialogTemplate& TemplateForScreen(QSize screen);

// Dialog units of the dialog's 8-point font in pixels: 4 x 8 units are 6 x 13
// pixels, rounded to the nearest pixel.
QRect FromDialogUnits(const QRect& units);
QSize FromDialogUnits(QSize units);

// The size of the screen the pad is shown on, in pixels.
class IPadScreen {
public:
    virtual ~IPadScreen() = default;
    virtual QSize Size(const QWidget& window) = 0;
    // The screen the window is on.
    static IPadScreen& Production();
};
