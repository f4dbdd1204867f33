#pragma once
// A clickable swatch: a rectangle of one colour, optionally with a 24 x 24 icon
// in its top left corner. Settings pages use it as colour swatches, the tool
// windows as small icon buttons. It does not act on a click itself: it only
// tells its owner, as a static control with the notify style tells its dialog.
// A label given the keyboard focus (its owner gives it a focus policy) shows
// a focus mark and tells of Space and Enter as of a click.
#include <QColor>
#include <QCursor>
#include <QPixmap>
#include <QWidget>

#include <cstdint>

namespace quorvix {
// A COLORREF (0x00BBGGRR) as a colour to draw with, and back.
QColor ColorFromColorRef(uint32_t colorref);
uint32_t ColorRefFromColor(const QColor& color);
}  // namespace quorvix

class CColorLabel : public QWidget {
    Q_OBJECT
public:
    explicit CColorLabel(QWidget* parent = nullptr);

    // Keeps the colour (0x00BBGGRR) and redraws at once.
    void SetColor(uint32_t color);
    uint32_t GetColor() const { return m_color; }
    // Shows the icon of a resource id and redraws at once.
    void SetIcon(int nIconId);
    bool HasIcon() const { return !m_icon.isNull(); }

signals:
    // The left button went down and up again over the label, or Space or
    // Enter was pressed while it had the focus.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Redraw();

    uint32_t m_color = 0xFFFFFF;
    QPixmap m_icon;
    QCursor m_hCursorHover;
    QCursor m_hCursorPressed;
};
