#pragma once
// Draws strokes with a QPainter. The stroke classes stay free of Qt, so the
// signing library and the pad share them; only the desktop draws them here.
#include "Stroke.h"

class QPainter;

namespace quorvix {

// Each point lands at (xOffset + trunc(x * scale), yOffset + trunc(y * scale));
// the pen is the stroke's colour, trunc(width * scale) wide. Returns false and
// draws nothing for a stroke without points.
bool DrawStroke(QPainter& painter, const CStroke& stroke, int xOffset, int yOffset, double scale);

}  // namespace quorvix
