#pragma once
// Where a page sits in the view and how view pixels map to page points.
// One basis for every conversion: 96 pixels per inch times the zoom. The
// screen's reported resolution is never used, so a rectangle drawn on one
// machine lands on the same page spot on every other.
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include "ScreenUnits.h"

namespace pageview {

// Pixels per inch of a page shown at this zoom (kept as a double: rounding it
// would make rectangles drift at fractional zooms).
double ResolutionAt(double zoom);

// One page as shown: its visible size in points (rotation and CropBox already
// applied), the zoom, the viewport it is shown in and the scroll position.
struct PageLayout {
    QSizeF pagePoints;
    double zoom = 1.0;
    QSize viewport;
    QPoint scroll;

    // Page size in view pixels at the zoom; a side beyond the int range
    // (a page box of absurd size) saturates there.
    QSize PagePixels() const;
    // Centring offset: a page smaller than the viewport sits in its middle.
    QPoint Offset() const;
    // The page's top left corner in viewport pixels (offset minus scroll).
    QPoint Origin() const;
    // The page's rectangle in viewport pixels.
    QRect PageRect() const;
    // Largest scroll position on each axis.
    QSize ScrollRange() const;
    // Page points count from the visible page's lower left corner, y upwards.
    QPointF ViewToPage(QPointF view) const;
    QPointF PageToView(QPointF point) const;
    // A rectangle in page points measured from the top left corner, y down
    // (the frame text search and extraction report in), to viewport pixels.
    QRectF TopLeftPointsToView(const QRectF& points) const;
};

// A size in view pixels as device pixels, each side saturated at the int range.
QSize DevicePixels(QSize pixels, double devicePixelRatio);
// width times height, counted in 64 bits.
qint64 PixelCount(QSize pixels);

}  // namespace pageview

namespace pageview {

// Zoom steps are multiples of a quarter, so the exact comparisons callers
// make (1.0, 2.5, 0.5) hold after any number of steps.
inline constexpr double kZoomStep = 0.25;
inline constexpr double kMinZoom = 0.1;
inline constexpr double kMaxZoom = 4.0;
double ClampZoom(double zoom);
// The next multiple of a quarter above (below) the zoom, within the limits.
double ZoomStepIn(double zoom);
double ZoomStepOut(double zoom);

}  // namespace pageview
