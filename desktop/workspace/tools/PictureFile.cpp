/*
 * Resizes pictures by nearest pixel, Qt's smooth scaling or a separable cubic B-spline, and saves
 * them as PNG files in the temporary folder. The B-spline path builds per-axis tap tables with
 * MakeTaps, filters each source row horizontally into a buffer of doubles, then filters that
 * buffer vertically into a premultiplied image. ResamplePicture rejects a null picture and empty
 * or oversized targets before any of this.
 */
#include "PictureFile.h"

#include "TempFolder.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quorvix {

namespace {

// The cubic B-spline: smooth, never rings, keeps every weight positive.
double BSpline(double x)
{
    x = std::abs(x);
    // Inside one unit the kernel is (4 - 6x² + 3x³)/6; it is 2/3 at x = 0 and 1/6 at x = 1,
    // matching the outer piece there.
    if (x < 1.0) return (4.0 - 6.0 * x * x + 3.0 * x * x * x) / 6.0;
    if (x < 2.0) {
        const double t = 2.0 - x;
        return t * t * t / 6.0;
    }
    return 0.0;
}

// Weights of the source pixels that make each target pixel along one axis;
// when shrinking, the kernel widens so that every source pixel counts.
struct Taps {
    std::vector<int> first;
    std::vector<std::vector<double>> weights;
};

Taps MakeTaps(int source, int target)
{
    Taps taps;
    const double scale = double(source) / target;
    // Upscaling keeps the kernel at its natural width; shrinking by 3 stretches it three times
    // wider, so each target pixel draws on about 12 source pixels.
    const double stretch = std::max(1.0, scale);
    const double support = 2.0 * stretch;
    taps.first.resize(target);
    taps.weights.resize(target);
    for (int i = 0; i < target; ++i) {
        // Pixel centres are aligned: shrinking 4 to 2 gives scale 2, so target 0 centres at source
        // 0.5, between the first two pixels.
        const double centre = (i + 0.5) * scale - 0.5;
        const int from = int(std::floor(centre - support)) + 1;
        const int to = int(std::floor(centre + support));
        std::vector<double> w;
        double sum = 0.0;
        for (int s = from; s <= to; ++s) {
            const double v = BSpline((s - centre) / stretch);
            w.push_back(v);
            sum += v;
        }
        // Normalising makes the weights sum to one, so a flat area keeps its value; a zero sum
        // leaves all weights zero.
        for (double& v : w) v = sum > 0.0 ? v / sum : 0.0;
        taps.first[i] = from;
        taps.weights[i] = std::move(w);
    }
    return taps;
}

QImage BicubicSpline(const QImage& picture, QSize size)
{
    // Premultiplied, so colour blends in proportion to alpha and transparent pixels add no colour.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sw = source.width();
    const int sh = source.height();
    const Taps across = MakeTaps(sw, size.width());
    const Taps down = MakeTaps(sh, size.height());

    // Across first, into a wide buffer of four channels per pixel.
    std::vector<std::array<double, 4>> rows(size_t(size.width()) * sh);
    for (int y = 0; y < sh; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            std::array<double, 4> acc{};
            const auto& w = across.weights[x];
            for (size_t k = 0; k < w.size(); ++k) {
                // Taps beyond the edge repeat the border pixel.
                const QRgb p = line[std::clamp(across.first[x] + int(k), 0, sw - 1)];
                acc[0] += w[k] * qAlpha(p);
                acc[1] += w[k] * qRed(p);
                acc[2] += w[k] * qGreen(p);
                acc[3] += w[k] * qBlue(p);
            }
            rows[size_t(y) * size.width() + x] = acc;
        }
    }
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    const auto channel = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        const auto& w = down.weights[y];
        for (int x = 0; x < size.width(); ++x) {
            std::array<double, 4> acc{};
            for (size_t k = 0; k < w.size(); ++k) {
                const auto& p = rows[size_t(std::clamp(down.first[y] + int(k), 0, sh - 1)) * size.width() + x];
                for (int c = 0; c < 4; ++c) acc[c] += w[k] * p[c];
            }
            const int a = channel(acc[0]);
            // In premultiplied form no channel may exceed alpha, so rounding overshoot is capped
            // at it.
            line[x] =
                qRgba(std::min(channel(acc[1]), a), std::min(channel(acc[2]), a), std::min(channel(acc[3]), a), a);
        }
    }
    return target;
}

}  // namespace

QImage ResamplePicture(const QImage& picture, QSize size, int method)
{
    if (picture.isNull() || size.width() <= 0 || size.height() <= 0 || size.width() > kMaxPictureSide ||
        size.height() > kMaxPictureSide)
        return {};
    switch (static_cast<SizeMethod>(method)) {
        case SizeMethod::NearestPixel:
            return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        case SizeMethod::BicubicSpline:
            return BicubicSpline(picture, size);
        case SizeMethod::Bilinear:
        default:
            return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
}

QString WritePictureExport(const QImage& picture)
{
    const QString folder = win::TempFolder();
    if (picture.isNull() || folder.isEmpty()) return {};
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("ddMMhhmm"));
    // QTemporaryFile replaces XXXXXX with unique characters; auto-remove is turned off so the file
    // outlives this object for the caller.
    QTemporaryFile file(folder + stamp + QStringLiteral("-XXXXXX.png"));
    file.setAutoRemove(false);
    if (!file.open()) return {};
    const QString path = file.fileName();
    // A failed save or flush removes the partly written file and returns an empty path.
    if (!picture.save(&file, "PNG") || !file.flush()) {
        file.close();
        QFile::remove(path);
        return {};
    }
    file.close();
    return path;
}

}  // namespace quorvix
