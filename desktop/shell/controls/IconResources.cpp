/*
 * Draws the program's icons and cursors in code and loads PNG pictures on demand. LoadIconResource
 * looks an id up in a cache of images and draws it with DrawIcon the first time.
 * LoadCursorResource maps ids to standard cursors or to two drawn images with their hot spots.
 * PngPictureIcon wraps a file path in PngPictureEngine, which reads the file through
 * ReadPngPicture only when the icon is first painted, measured or checked.
 */
#include "IconResources.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace quorvix {
namespace {

constexpr int kIconSize = 24;
constexpr int kCursorSize = 32;

QImage Canvas(int size)
{
    // Premultiplied ARGB cleared to transparent, so whatever a drawing leaves uncovered stays
    // see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void DrawAccept(QPainter& p)
{
    QPen pen(QColor(0x1E, 0x8C, 0x2E), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(QPolygonF({{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.0}}));
}

void DrawClose(QPainter& p)
{
    QPen pen(QColor(0xC8, 0x28, 0x28), 3.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

// An eraser block lying on a stroke it is about to remove.
void DrawClear(QPainter& p)
{
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.2));
    p.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
    QPolygonF block({{4, 15}, {12, 5}, {20, 11}, {12, 19}});
    p.setBrush(QColor(0xF0, 0x90, 0xA8));
    p.setPen(QPen(QColor(0x80, 0x30, 0x40), 1.2, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.drawPolygon(block);
    p.setBrush(QColor(0x60, 0x80, 0xD0));
    p.drawPolygon(QPolygonF({{4, 15}, {8, 10}, {16, 16}, {12, 19}}));
}

void DrawOpenPicture(QPainter& p)
{
    p.setPen(QPen(QColor(0x8A, 0x6A, 0x10), 1.2, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(QColor(0xE8, 0xC0, 0x48));
    p.drawPolygon(QPolygonF({{2.5, 6.5}, {9, 6.5}, {11, 8.5}, {21.5, 8.5}, {21.5, 19.5}, {2.5, 19.5}}));
    p.setBrush(QColor(0xF8, 0xDC, 0x70));
    p.drawPolygon(QPolygonF({{2.5, 19.5}, {5.5, 11.5}, {23.5, 11.5}, {21.5, 19.5}}));
}

QImage DrawIcon(int id)
{
    void (*draw)(QPainter&) = nullptr;
    switch (id) {
        case IDI_ACCEPT:
            draw = DrawAccept;
            break;
        case IDI_CLOSE:
            draw = DrawClose;
            break;
        case IDI_CLEAR:
            draw = DrawClear;
            break;
        case IDI_OPEN_PICTURE:
            draw = DrawOpenPicture;
            break;
        default:
            // An id with no drawing gives a null image. LoadIconResource turns it into a null
            // pixmap, for which CColorLabel::HasIcon is false.
            return {};
    }
    QImage image = Canvas(kIconSize);
    QPainter p(&image);
    // The shapes sit on fractional coordinates with thick pens, so they are drawn antialiased.
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    return image;
}

// A pencil whose tip is the bottom left corner (the hot spot 0, 31).
QImage PenCursorImage()
{
    QImage image = Canvas(kCursorSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the bottom left pixel and the axes turn 45 degrees upward. The pencil is
    // drawn along the x axis, so its tip triangle at the origin lands on the hot spot.
    p.translate(0, kCursorSize - 1);
    p.rotate(-45);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(QColor(0xF0, 0xD0, 0x60));
    p.drawPolygon(QPolygonF({{7, -3}, {30, -3}, {30, 3}, {7, 3}}));
    p.setBrush(QColor(0xF5, 0xE0, 0xC0));
    p.drawPolygon(QPolygonF({{0, 0}, {7, -3}, {7, 3}}));
    p.setBrush(QColor(0xF0, 0x90, 0xA8));
    p.drawRect(QRectF(30, -3, 4, 6));
    p.end();
    return image;
}

// An eraser block whose working corner is the hot spot 3, 31.
QImage EraserCursorImage()
{
    QImage image = Canvas(kCursorSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(QColor(0xF0, 0x90, 0xA8));
    p.drawPolygon(QPolygonF({{3, 31}, {3, 21}, {21, 3}, {31, 3}, {31, 13}, {13, 31}}));
    p.setBrush(QColor(0x60, 0x80, 0xD0));
    p.drawPolygon(QPolygonF({{3, 31}, {3, 21}, {9, 15}, {19, 25}, {13, 31}}));
    p.end();
    return image;
}

}  // namespace

// Pictures are kept as images: pixmaps and cursors must not outlive the
// application object, so they are made from the images on every load.
QPixmap LoadIconResource(int id)
{
    static QHash<int, QImage> cache;
    // Only the low 16 bits name a picture, so ids that differ above them share one cache entry.
    // Unknown ids are cached too, as null images, so they are not looked up again.
    id &= 0xFFFF;
    auto it = cache.find(id);
    if (it == cache.end()) it = cache.insert(id, DrawIcon(id));
    return it->isNull() ? QPixmap() : QPixmap::fromImage(*it);
}

namespace {

// Reads its picture on first use and from then on answers as the plain icon
// of that picture would, disabled and selected looks included.
class PngPictureEngine : public QIconEngine {
public:
    explicit PngPictureEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // This also triggers the read, so asking whether the icon is empty reads the file.
    bool isNull() override { return Icon().isNull(); }
    // A copy carries the read flag and the icon, so a clone made after the first read does not
    // read the file again.
    QIconEngine* clone() const override { return new PngPictureEngine(*this); }

private:
    const QIcon& Icon()
    {
        // The file is read at most once per engine; a failed read is kept as a null icon and not
        // retried.
        if (!m_read) {
            m_icon = QIcon(ReadPngPicture(m_path));
            m_read = true;
        }
        return m_icon;
    }

    QString m_path;
    QIcon m_icon;
    bool m_read = false;
};

}  // namespace

QCursor LoadCursorResource(int id)
{
    // Ids are masked as LoadIconResource masks them, and unknown ids get the arrow.
    switch (id & 0xFFFF) {
        case IDC_HOVER:
            return QCursor(Qt::PointingHandCursor);
        case IDC_PRESSED:
            return QCursor(Qt::ClosedHandCursor);
        case IDC_PEN: {
            // The image is drawn once and kept, while the cursor is built fresh on each call; the
            // hot spot 0, 31 is the pencil's tip.
            static const QImage pen = PenCursorImage();
            return QCursor(QPixmap::fromImage(pen), 0, kCursorSize - 1);
        }
        case IDC_ERASER: {
            static const QImage eraser = EraserCursorImage();
            return QCursor(QPixmap::fromImage(eraser), 3, kCursorSize - 1);
        }
        default:
            return QCursor(Qt::ArrowCursor);
    }
}

QPixmap ReadPngPicture(const QString& path)
{
    QImageReader reader(path, "png");
    // With format detection off the file is decoded only as PNG; any other content fails to read
    // and the pixmap comes out null.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon PngPictureIcon(const QString& path)
{
    // The engine defers reading, so building this icon opens no file.
    return QIcon(new PngPictureEngine(path));
}

}  // namespace quorvix
