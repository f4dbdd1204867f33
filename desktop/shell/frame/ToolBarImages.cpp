/*
 * Builds a toolbar's image lists from one horizontal strip of equal-sized images. Create must run
 * first to set the size and mode. Build then tries the PNG strip, whose three decoded looks are
 * drawn onto the background colour, and falls back to the bitmap, whose looks are computed here
 * pixel by pixel. Both paths end in CutStrips, which slices the strips into the lists.
 */
#include "ToolBarImages.h"

#include "AlphaPng.h"
#include "ShellResources.h"

#include <QFile>

#include <cmath>

namespace {

const QList<QImage> kNoImages;

// The bitmap's transparent colour.
constexpr QRgb kMaskColor = 0xFF00FF;

// The disabled look: the pixel's brightness, lifted towards white.
QRgb GreyOf(QRgb pixel)
{
    const double brightness = 0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
    // The square root lifts mid tones: a brightness of 64 gives 255 * sqrt(0.251), about 127,
    // while 0 and 255 stay where they are.
    const int v = static_cast<int>(255 * std::sqrt(brightness / 255));
    return qRgba(v, v, v, qAlpha(pixel));
}

// The hot and pressed look: every channel darkened.
int Darkened(int channel)
{
    // A power above 1 darkens mid tones most: 128 becomes about 97, while 0 and 255 are unchanged.
    return static_cast<int>(255 * std::pow(channel / 255.0, 1.4));
}

QRgb DarkenedOf(QRgb pixel)
{
    return qRgba(Darkened(qRed(pixel)), Darkened(qGreen(pixel)), Darkened(qBlue(pixel)), qAlpha(pixel));
}

// The image with each pixel changed by the look. With the mask, magenta
// pixels keep their colour through every look and come out transparent.
QImage Variant(const QImage& image, QRgb (*look)(QRgb), bool masked)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Only the colour bits are compared, so a magenta pixel is masked whatever its alpha.
            const bool mask = masked && (row[x] & 0xFFFFFF) == kMaskColor;
            if (mask)
                row[x] = qRgba(0, 0, 0, 0);
            else if (look)
                row[x] = look(row[x]);
        }
    }
    return out;
}

}  // namespace

bool CToolBarImages::Create(int width, int height, int mode, int initial)
{
    for (QList<QImage>& list : m_lists) list.clear();
    // The lists are emptied even when the size is refused.
    if (width <= 0 || height <= 0) return false;
    m_width = width;
    m_height = height;
    m_mode = mode;
    // Mode 1 means 32-bit lists, which later lets a 32-bit bitmap keep its alpha.
    m_colorFlags = mode == 1 ? 32 : 4;
    for (QList<QImage>& list : m_lists) list.reserve(initial);
    return true;
}

bool CToolBarImages::BuildFromBitmap(unsigned pngId)
{
    quorvix::InitShellResources();
    QFile file(QStringLiteral(":/png/%1.png").arg(pngId));
    if (!file.open(QIODevice::ReadOnly)) return false;
    return BuildFromPngBytes(file.readAll());
}

bool CToolBarImages::BuildFromPngBytes(const QByteArray& bytes)
{
    const std::array<std::unique_ptr<AlphaImage>, 3> looks = DecodeAlphaPngLooks(bytes);
    const AlphaImage* normal = looks[kAlphaNormal].get();
    // Without a normal look, or without a size from Create, nothing changes and the old lists
    // stay.
    if (!normal || m_width <= 0 || m_height <= 0) return false;
    for (QList<QImage>& list : m_lists) list.clear();

    auto drawn = [&](const AlphaImage* image) {
        // Each strip takes the normal look's size and is opaque, the images blended onto the
        // background, so a new background needs a rebuild; a missing hot or grey look leaves a
        // plain background strip.
        QImage strip(normal->width, normal->height, QImage::Format_RGB32);
        strip.fill(m_background);
        if (image) DrawAlphaImage(strip, 0, 0, image->width, image->height, *image, 0, 0);
        return strip;
    };
    const QImage normalStrip = drawn(normal);
    const QImage hotStrip = drawn(looks[kAlphaDarkened].get());
    const QImage greyStrip = drawn(looks[kAlphaGrey].get());
    return CutStrips(normalStrip, hotStrip, greyStrip) > 0;
}

bool CToolBarImages::Load32BitBitmap(unsigned bitmapId)
{
    quorvix::InitShellResources();
    QImage bitmap;
    if (!bitmap.load(QStringLiteral(":/bmp/%1.bmp").arg(bitmapId), "BMP")) return false;
    return BuildFromBitmapImage(bitmap);
}

bool CToolBarImages::BuildFromBitmapImage(const QImage& bitmap)
{
    if (bitmap.isNull() || m_width <= 0 || m_height <= 0) return false;
    for (QList<QImage>& list : m_lists) list.clear();
    // A 32-bit bitmap over 32-bit lists keeps its alpha and needs no mask;
    // every other one is read in 24 bits, its magenta pixels transparent.
    const bool wholeColour = m_colorFlags == 32 && bitmap.depth() == 32;
    const QImage source =
        wholeColour ? bitmap.convertToFormat(bitmap.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
                    : bitmap.convertToFormat(QImage::Format_RGB888).convertToFormat(QImage::Format_RGB32);
    const bool masked = !wholeColour;
    const QImage normal = Variant(source, nullptr, masked);
    // Outside mode 1 the other looks are not computed; CutStrips reads them only in mode 1.
    const QImage grey = m_mode == 1 ? Variant(source, GreyOf, masked) : QImage();
    const QImage hot = m_mode == 1 ? Variant(source, DarkenedOf, masked) : QImage();
    return CutStrips(normal, hot, grey) > 0;
}

int CToolBarImages::CutStrips(const QImage& normal, const QImage& hot, const QImage& grey)
{
    // Integer division drops any leftover columns: a 250-pixel strip of 24-pixel images gives 10
    // images, and a strip narrower than one image gives none, which the callers treat as failure.
    const int count = normal.width() / m_width;
    for (int i = 0; i < count; ++i) {
        const QRect r(i * m_width, 0, m_width, m_height);
        m_lists[kNormal].append(normal.copy(r));
        if (m_mode == 1) {
            m_lists[kHot].append(hot.copy(r));
            m_lists[kDisabled].append(grey.copy(r));
            m_lists[kPressed].append(hot.copy(r));
        }
    }
    return count;
}

bool CToolBarImages::Build(unsigned pngId, unsigned bitmapId)
{
    // The bitmap is tried only when the PNG path fails.
    return BuildFromBitmap(pngId) || Load32BitBitmap(bitmapId);
}

const QList<QImage>& CToolBarImages::GetImageList(int index) const
{
    // A static empty list keeps the returned reference valid.
    if (index < 0 || index > 3) return kNoImages;
    return m_lists[index];
}

QIcon CToolBarImages::Icon(int index) const
{
    QIcon icon;
    // The pressed list is not put into the icon; outside mode 1 only the normal pixmap is added.
    if (index < 0 || index >= m_lists[kNormal].size()) return icon;
    icon.addPixmap(QPixmap::fromImage(m_lists[kNormal][index]), QIcon::Normal);
    if (index < m_lists[kHot].size()) icon.addPixmap(QPixmap::fromImage(m_lists[kHot][index]), QIcon::Active);
    if (index < m_lists[kDisabled].size())
        icon.addPixmap(QPixmap::fromImage(m_lists[kDisabled][index]), QIcon::Disabled);
    return icon;
}
