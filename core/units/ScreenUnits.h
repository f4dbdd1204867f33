#pragma once
// The units every page pixel, millimetre and point conversion of the tree is
// reckoned in. Pages are measured at a fixed screen resolution, never at the
// one the screen reports, so a rectangle drawn on one machine lands on the
// same spot of the page on every other, and the signing library places what it
// is given where the desktop program showed it.

namespace quorvix {

// Screen pixels per inch of a page shown at 100 %.
inline constexpr int kLogPixels = 96;
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kInchesPerMm = 1.0 / kMmPerInch;
// PDF points (and font points) per inch.
inline constexpr double kPointsPerInch = 72.0;

}  // namespace quorvix
