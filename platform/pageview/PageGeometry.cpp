#include "PageGeometry.h"

#include <algorithm>
#include <cmath>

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

QSize PageLayout::PagePixels() const
{
    const double k = PixelsPerPoint(zoom);
    return {static_cast<int>(std::lround(pagePoints.width() * k)),
            static_cast<int>(std::lround(pagePoints.height() * k))};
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
