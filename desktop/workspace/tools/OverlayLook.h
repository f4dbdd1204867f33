#pragma once
// What the text and picture overlays share in their looks: their icon
// buttons, the translucency and the dashed frame around the client area.
#include <QColor>

#include <cstdint>

class CColorLabel;
class QPainter;
class QRect;
class QWidget;

namespace quorvix {

// Tool windows over the page are painted at this alpha, so the page shows
// through them.
inline constexpr int kOverlayAlpha = 178;

// A 24 x 24 icon button on the overlay's own background colour (0x00BBGGRR),
// as translucent as the overlay.
CColorLabel* MakeOverlayButton(QWidget* parent, int iconId, uint32_t background);

// A 0x00BBGGRR colour as Qt draws it, at the overlays' alpha.
QColor OverlayColor(uint32_t colorref);

// Fills the client rectangle with the translucent background and draws the
// dashed black outline along its edge pixels.
void PaintOverlayFrame(QPainter& painter, const QRect& client, uint32_t background);

}  // namespace quorvix
