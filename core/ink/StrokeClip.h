#pragma once
// Strokes cut to a rectangle: what a window that shows only its own area
// shows of its strokes.
#include "Stroke.h"

namespace quorvix {

// Appends to inside the parts of strokes that lie in rect, whose four edges
// belong to it (a point exactly on an edge is inside). A segment that crosses
// an edge is cut where it crosses, so a part that leaves ends on the edge and
// one that comes back starts on it; a stroke that leaves and comes back
// becomes two strokes. Each part keeps its stroke's pen width, colour and
// number. Parts are in the order of the strokes and their points.
void ClipStrokes(const CStrokeList& strokes, const InkRect& rect, CStrokeList& inside);

}  // namespace quorvix
