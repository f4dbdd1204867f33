/*
 * Chooses the pad's dialog layout by the shape of the screen the window is on and turns that
 * layout's dialog units into pixels; the screen size comes through the IPadScreen that Production
 * returns.
 */
#include "PadLayout.h"

#include <QScreen>
#include <QWidget>

namespace {

constexpr int kBaseUnitX = 6;   // pixels per 4 horizontal units
constexpr int kBaseUnitY = 13;  // pixels per 8 vertical units

int Scale(int units, int base, int per)
{
    // Rounds to the nearest pixel: 50 horizontal units give (50*6+2)/4 = 75 pixels, 14 vertical
    // units give (14*13+4)/8 = 23.
    return (units * base + per / 2) / per;
}

class WindowScreen final : public IPadScreen {
public:
    QSize Size(const QWidget& window) override
    {
        const QScreen* screen = window.screen();
        // A window with no screen yields an invalid QSize.
        return screen ? screen->size() : QSize();
    }
};

}  // namespace

const PadDialogTemplate& TemplateForScreen(QSize screen)
{
    // A square screen, or the invalid size of a window without a screen, gets the landscape
    // layout.
    return screen.height() > screen.width() ? IDD_TESSALY_DIALOG : IDD_TESSALY_DIALOG_WIDE;
}

QRect FromDialogUnits(const QRect& units)
{
    return QRect(QPoint(Scale(units.x(), kBaseUnitX, 4), Scale(units.y(), kBaseUnitY, 8)),
                 FromDialogUnits(units.size()));
}

QSize FromDialogUnits(QSize units)
{
    return QSize(Scale(units.width(), kBaseUnitX, 4), Scale(units.height(), kBaseUnitY, 8));
}

IPadScreen& IPadScreen::Production()
{
    static WindowScreen screen;
    return screen;
}
