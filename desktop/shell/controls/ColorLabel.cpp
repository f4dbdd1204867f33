#include "ColorLabel.h"

#include "IconResources.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace {

constexpr int kIconSide = 24;

}  // namespace

namespace quorvix {

QColor ColorFromColorRef(uint32_t colorref)
{
    return QColor(int(colorref & 0xFF), int((colorref >> 8) & 0xFF), int((colorref >> 16) & 0xFF));
}

uint32_t ColorRefFromColor(const QColor& color)
{
    return uint32_t(color.red()) | (uint32_t(color.green()) << 8) | (uint32_t(color.blue()) << 16);
}

}  // namespace quorvix

CColorLabel::CColorLabel(QWidget* parent)
    : QWidget(parent),
      m_hCursorHover(quorvix::LoadCursorResource(quorvix::IDC_HOVER)),
      m_hCursorPressed(quorvix::LoadCursorResource(quorvix::IDC_PRESSED))
{
}

void CColorLabel::SetColor(uint32_t color)
{
    m_color = color;
    Redraw();
}

void CColorLabel::SetIcon(int nIconId)
{
    m_icon = quorvix::LoadIconResource(nIconId);
    // Only a label with an icon acts as a button and changes the cursor;
    // a plain swatch keeps whatever its owner shows.
    if (HasIcon())
        setCursor(m_hCursorHover);
    else
        unsetCursor();
    Redraw();
}

void CColorLabel::Redraw()
{
    repaint();
}

void CColorLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), quorvix::ColorFromColorRef(m_color));
    if (HasIcon()) painter.drawPixmap(QRect(0, 0, kIconSide, kIconSide), m_icon);
    if (hasFocus()) {
        // A dotted frame inside the edge, white on a dark swatch and black on
        // a light one: the style's own mark vanishes on some colours.
        const QColor color = quorvix::ColorFromColorRef(m_color);
        QPen pen(color.lightness() < 128 ? Qt::white : Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void CColorLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (HasIcon()) setCursor(m_hCursorPressed);
    // The label takes the click, so a press on an icon button never reaches
    // the window beneath (where it would start a stroke).
    event->accept();
}

void CColorLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (HasIcon()) setCursor(m_hCursorHover);
    if (rect().contains(event->position().toPoint())) emit clicked();
    event->accept();
}

void CColorLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Taken here, so Enter opens the chooser and does not end the dialog.
        event->accept();
        if (!event->isAutoRepeat()) emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}
