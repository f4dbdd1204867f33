#include "PageGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pageview {

double ResolutionAt(double zoom)
{
    return quorvix::kLogPixels * zoom;
}

static double PixelsPerPoint(double zoom)
{
    // A zoom not yet known counts as 100 %, so no conversion divides by zero.
    return ResolutionAt(zoom > 0 ? zoom : 1.0) / quorvix::kPointsPerInch;
}

// Rounded to whole pixels in 64 bits, then held within 0 and the int range.
static int SaturatedPixels(double pixels)
{
    if (!(pixels > 0)) return 0;
    if (pixels >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(std::llround(pixels));
}

QSize PageLayout::PagePixels() const
{
    const double k = PixelsPerPoint(zoom);
    return {SaturatedPixels(pagePoints.width() * k), SaturatedPixels(pagePoints.height() * k)};
}

QSize DevicePixels(QSize pixels, double devicePixelRatio)
{
    return {SaturatedPixels(pixels.width() * devicePixelRatio), SaturatedPixels(pixels.height() * devicePixelRatio)};
}

qint64 PixelCount(QSize pixels)
{
    // Neither side is negative nor beyond the int range, so the product fits.
    return qint64(std::max(0, pixels.width())) * std::max(0, pixels.height());
}

QPoint PageLayout::Offset() const
{
    const QSize page = PagePixels();
    return {std::max(0, (viewport.width() - page.width()) / 2), std::max(0, (viewport.height() - page.height()) / 2)};
}

QPoint PageLayout::Origin() const
{
    return Offset() - scroll;
}

QRect PageLayout::PageRect() const
{
    return {Origin(), PagePixels()};
}

QSize PageLayout::ScrollRange() const
{
    const QSize page = PagePixels();
    return {std::max(0, page.width() - viewport.width()), std::max(0, page.height() - viewport.height())};
}

QPointF PageLayout::ViewToPage(QPointF view) const
{
    const double k = PixelsPerPoint(zoom);
    const QPointF inPage = view - QPointF(Origin());
    return {inPage.x() / k, pagePoints.height() - inPage.y() / k};
}

QPointF PageLayout::PageToView(QPointF point) const
{
    const double k = PixelsPerPoint(zoom);
    return QPointF(Origin()) + QPointF(point.x() * k, (pagePoints.height() - point.y()) * k);
}

QRectF PageLayout::TopLeftPointsToView(const QRectF& points) const
{
    const double k = PixelsPerPoint(zoom);
    return {QPointF(Origin()) + points.topLeft() * k, points.size() * k};
}

}  // namespace pageview

namespace pageview {

double ClampZoom(double zoom)
{
    if (!(zoom > 0))  // also catches NaN
        return 1.0;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

double ZoomStepIn(double zoom)
{
    const double next = (std::floor(zoom / kZoomStep + 1e-9) + 1) * kZoomStep;
    return std::min(next, kMaxZoom);
}

double ZoomStepOut(double zoom)
{
    const double next = (std::ceil(zoom / kZoomStep - 1e-9) - 1) * kZoomStep;
    if (next < kZoomStep)  // already at or below the smallest step: stay
        return std::min(zoom, kZoomStep);
    return next;
}

}  // namespace pageview
