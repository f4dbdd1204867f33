#include "ToolBarImages.h"

#include "AlphaPng.h"
#include "ShellResources.h"

#include <QFile>

namespace {
const QList<QImage> kNoImages;
}

bool CToolBarImages::Create(int width, int height, int mode, int initial)
{
    for (QList<QImage>& list : m_lists) list.clear();
    if (width <= 0 || height <= 0) return false;
    m_width = width;
    m_height = height;
    m_mode = mode;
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
    if (!normal || m_width <= 0 || m_height <= 0) return false;
    for (QList<QImage>& list : m_lists) list.clear();

    auto drawn = [&](const AlphaImage* image) {
        QImage strip(normal->width, normal->height, QImage::Format_RGB32);
        strip.fill(m_background);
        if (image) DrawAlphaImage(strip, 0, 0, image->width, image->height, *image, 0, 0);
        return strip;
    };
    const QImage normalStrip = drawn(normal);
    const QImage hotStrip = drawn(looks[kAlphaDarkened].get());
    const QImage greyStrip = drawn(looks[kAlphaGrey].get());

    const int count = normal->width / m_width;
    for (int i = 0; i < count; ++i) {
        const QRect r(i * m_width, 0, m_width, m_height);
        m_lists[kNormal].append(normalStrip.copy(r));
        if (m_mode == 1) {
            m_lists[kHot].append(hotStrip.copy(r));
            m_lists[kDisabled].append(greyStrip.copy(r));
            m_lists[kPressed].append(hotStrip.copy(r));
        }
    }
    return count > 0;
}

const QList<QImage>& CToolBarImages::GetImageList(int index) const
{
    if (index < 0 || index > 3) return kNoImages;
    return m_lists[index];
}

QIcon CToolBarImages::Icon(int index) const
{
    QIcon icon;
    if (index < 0 || index >= m_lists[kNormal].size()) return icon;
    icon.addPixmap(QPixmap::fromImage(m_lists[kNormal][index]), QIcon::Normal);
    if (index < m_lists[kHot].size()) icon.addPixmap(QPixmap::fromImage(m_lists[kHot][index]), QIcon::Active);
    if (index < m_lists[kDisabled].size())
        icon.addPixmap(QPixmap::fromImage(m_lists[kDisabled][index]), QIcon::Disabled);
    return icon;
}
