#pragma once
// What the text and picture overlays share in their looks: the icons of their
// buttons (131 accepts the content, 444 opens a picture), the buttons
// themselves, the translucency and the dashed frame around the client area.
#include <QIcon>

#include <cstdint>

class QPainter;
class QRect;
class QToolButton;
class QWidget;

namespace quorvix {

inline constexpr int kAcceptIcon = 131;
inline constexpr int kOpenPictureIcon = 444;

// Tool windows over the page are painted at this alpha, so the page shows
// through them.
inline constexpr int kOverlayAlpha = 178;

// The icon of that number; an empty icon for any other.
QIcon OverlayIcon(int id);

// A flat 24 x 24 button showing the icon, on the overlay's own background.
QToolButton* MakeOverlayButton(QWidget* parent, int iconId);

// A 0x00BBGGRR colour as Qt draws it, at the overlays' alpha.
QColor OverlayColor(uint32_t colorref);

// Fills the client rectangle with the translucent background and draws the
// dashed black outline along its edge pixels.
void PaintOverlayFrame(QPainter& painter, const QRect& client, uint32_t background);

}  // namespace quorvix
