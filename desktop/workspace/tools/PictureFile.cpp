#include "PictureFile.h"

#include "FileBytes.h"
#include "PictureMagick.h"
#include "TempFolder.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace quorvix {

namespace {

struct QtReader {
    const char* suffix;
    const char* format;
};

// The suffixes that Qt's own readers serve, each by the one format it names.
// Qt reads more (drawings, icons, bitmaps in C source), but none of those is
// a picture to insert, and some of them are slow to parse.
constexpr QtReader kQtReaders[] = {
    {"bmp", "bmp"}, {"gif", "gif"}, {"jpg", "jpeg"}, {"jpeg", "jpeg"}, {"png", "png"}, {"pnm", "ppm"},   {"pbm", "pbm"},
    {"pgm", "pgm"}, {"ppm", "ppm"}, {"tif", "tiff"}, {"tiff", "tiff"}, {"tga", "tga"}, {"webp", "webp"},
};

const char* QtFormatFor(const QString& suffix)
{
    const QString lower = suffix.toLower();
    for (const auto& reader : kQtReaders)
        if (lower == QLatin1String(reader.suffix)) return reader.format;
    return nullptr;
}

QImage ReadWithQt(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, format);
    // The named format only: what the bytes look like chooses nothing.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    // Bounds the memory a hostile header can ask for before any pixel is read.
    reader.setAllocationLimit(kMaxPictureMegabytes);
    // The size the header declares, where the reader can tell it without
    // decoding; the picture is refused before its pixels are decoded.
    const QSize size = reader.size();
    if (size.isValid() && !WithinPictureBounds(size.width(), size.height())) return {};
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) return {};
    if (!WithinPictureBounds(picture.width(), picture.height())) return {};
    return picture;
}

}  // namespace

bool WithinPictureBounds(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height * 4 <= qint64(kMaxPictureMegabytes) * 1024 * 1024;
}

QStringList PictureSuffixes()
{
    QStringList suffixes;
    for (const auto& reader : kQtReaders) suffixes << QString::fromLatin1(reader.suffix);
    for (const QString& suffix : MagickSuffixes())
        if (!suffixes.contains(suffix)) suffixes << suffix;
    return suffixes;
}

QImage ReadPictureBytes(const QByteArray& bytes, const QString& suffix)
{
    if (bytes.isEmpty() || bytes.size() > kMaxPictureFileBytes) return {};
    if (const char* format = QtFormatFor(suffix)) {
        const QImage picture = ReadWithQt(bytes, format);
        if (!picture.isNull()) return picture;
    }
    // Formats Qt lacks, and Targa files its reader does not take.
    return ReadMagickPicture(bytes, suffix);
}

QImage ReadPictureFile(const QString& path)
{
    // Read once: what was measured is what is decoded, whatever the name
    // points to by then.
    std::string bytes;
    if (!ReadFileBytes(QFile::encodeName(path).toStdString(), kMaxPictureFileBytes, bytes)) return {};
    return ReadPictureBytes(QByteArray(bytes.data(), qsizetype(bytes.size())), QFileInfo(path).suffix());
}

namespace {

// The cubic B-spline: smooth, never rings, keeps every weight positive.
double BSpline(double x)
{
    x = std::abs(x);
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
    const double stretch = std::max(1.0, scale);
    const double support = 2.0 * stretch;
    taps.first.resize(target);
    taps.weights.resize(target);
    for (int i = 0; i < target; ++i) {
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
        for (double& v : w) v = sum > 0.0 ? v / sum : 0.0;
        taps.first[i] = from;
        taps.weights[i] = std::move(w);
    }
    return taps;
}

QImage BicubicSpline(const QImage& picture, QSize size)
{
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
    QTemporaryFile file(folder + stamp + QStringLiteral("-XXXXXX.png"));
    file.setAutoRemove(false);
    if (!file.open()) return {};
    const QString path = file.fileName();
    if (!picture.save(&file, "PNG") || !file.flush()) {
        file.close();
        QFile::remove(path);
        return {};
    }
    file.close();
    return path;
}

}  // namespace quorvix
