/*
 * Parks a tool window out of sight by shrinking it to one pixel at the parent's top left corner.
 */
#include "ToolWindow.h"

#include <QWidget>

void ParkToolWindow(QWidget& window)
{
    // Only the geometry changes, so a shown window stays shown.
    window.setGeometry(0, 0, 1, 1);
}
