#include "ToolContent.h"

#include "StrokeClip.h"

#include <cstdint>

bool SignatureContent::HoldsContent() const
{
    quorvix::CStrokeList shown;
    ShownStrokes(shown);
    return !shown.IsEmpty();
}

quorvix::InkRect SignatureContent::ShownArea() const
{
    // Like the offsets and the zoom, the size is the last placement's: until
    // the view has laid the window over a rectangle there is no box on the
    // page for its edges to stand for, and nothing is cut.
    if (!placed) return {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    // A window of no width or height shows nothing: right or bottom then
    // falls before left or top.
    return {0, 0, placed->width - 1, placed->height - 1};
}

void SignatureContent::ShownStrokes(quorvix::CStrokeList& shown) const
{
    quorvix::ClipStrokes(strokes, ShownArea(), shown);
}
