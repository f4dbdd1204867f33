#pragma once
// Millimetres on the page, page points and view pixels. Rectangles of the
// tools are kept in whole millimetres from the visible page's top left
// corner, the frame the signing library draws in; they meet the screen only
// through these conversions, all on one basis: 96 pixels per inch times the
// zoom, whatever the screen reports.
#include <QPoint>
#include <QRect>
#include <QSize>

#include "ScreenUnits.h"

namespace quorvix {

// Points reported by the page view become millimetres at 25/71 mm each, the
// factor the signing library's callers have always used (not 25.4/72).
inline constexpr double kMmPerPoint = 0.35211267605633806;
// Page points per page pixel reported at zoom 1.0 (96/72, rounded up).
inline constexpr double kPixelsPerPoint = 1.33334;

// A rectangle as the tools keep it: four edges, right and bottom exclusive.
// It is empty when it has no area, as a drag towards the upper left gives.
struct MmRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    void SetRectEmpty() { *this = MmRect(); }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const MmRect&, const MmRect&) = default;
};

// a + b held to the range of int: a wild number from outside (a signing
// configuration's margins) puts a window far off the page, never wraps it
// round onto it.
int SaturatingAdd(int a, int b);

// trunc(mm x zoom x pixels per millimetre), held to the range of int: a
// length on the page in view pixels.
int MmToPixels(double mm, double zoom, int logPixels = kLogPixels);
// trunc(points x 25/71).
int PointsToMm(double points);
// Page height in millimetres from the page's pixel height and its resolution
// (pixels per inch); 0 while no resolution is known.
double PageHeightMm(int pagePixels, double resolution);
// A page point (x, y up from the lower left) as whole millimetres from the top
// left corner of a page that is pageHeightMm high.
QPoint PagePointToMm(double x, double y, double pageHeightMm);
// A rectangle in millimetres as view pixels over a page whose top left corner
// lies at pageOrigin (centring offset minus scroll) in the view. Not clipped:
// an overlay partly scrolled off keeps its full size and place. Every step
// saturates, and an edge beyond 2^28 pixels stays there, so a wild rectangle
// lands far off the page and never wraps round onto it.
QRect MmRectToView(const MmRect& rc, double zoom, QPoint pageOrigin, int logPixels = kLogPixels);
// The part of the page mouse moves are tracked in, in page points: the page
// size in pixels at the zoom taken back to points (a zoom of 0 counts as 1).
QRect PagePointBounds(QSize pagePixels, double zoom);

}  // namespace quorvix
