#pragma once
// The four image lists of a toolbar (normal, hot, disabled, pressed), built
// from one alpha PNG strip drawn on the button face colour or, when that
// cannot be used, from a 16-colour bitmap of the same images whose magenta
// pixels are transparent.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

class CToolBarImages {
public:
    static constexpr int kNormal = 0;
    static constexpr int kHot = 1;
    static constexpr int kDisabled = 2;
    static constexpr int kPressed = 3;

    virtual ~CToolBarImages() = default;

    // Sets the image size and empties the lists. Mode 1 keeps all four lists;
    // any other mode keeps the normal list only.
    bool Create(int width, int height, int mode, int initial);
    // Fills the lists from the alpha PNG resource; false when it cannot be
    // decoded.
    bool BuildFromBitmap(unsigned pngId);
    // The same from already loaded PNG bytes.
    bool BuildFromPngBytes(const QByteArray& bytes);
    // Fills the lists from the bitmap resource; false when it cannot be read.
    bool Load32BitBitmap(unsigned bitmapId);
    // The same from an already loaded bitmap. Lists of 32 bits take a 32-bit
    // bitmap as it is, alpha and all; any other bitmap is read in 24 bits,
    // where magenta (0xFF00FF) marks the transparent pixels, which keep their
    // colour in every look. The hot and pressed looks darken every channel,
    // the disabled look turns each pixel grey by its brightness.
    bool BuildFromBitmapImage(const QImage& bitmap);
    // The PNG strip, or the bitmap when the strip cannot be used.
    bool Build(unsigned pngId, unsigned bitmapId);

    // The images of one list; empty for an index outside 0 to 3.
    const QList<QImage>& GetImageList(int index) const;
    int GetColorFlags() const { return m_colorFlags; }
    // The icon of one image: normal, hot (active) and disabled forms.
    QIcon Icon(int index) const;

    // The colour the images are drawn on; the toolbar's button face.
    void SetBackground(const QColor& color) { m_background = color; }

private:
    // Cuts the strips of the three looks into the lists (the hot strip
    // serves the pressed list too); the number of images.
    int CutStrips(const QImage& normal, const QImage& hot, const QImage& grey);

    QList<QImage> m_lists[4];
    int m_colorFlags = 32;
    int m_mode = 1;
    int m_width = 0;
    int m_height = 0;
    QColor m_background = QColor(240, 240, 240);
};
