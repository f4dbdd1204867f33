/*
 * Draws the caption in the normal, hover or visited colour, underlined while hovered, and opens
 * the target URL when the left button is released over the text. Enter and leave events set the
 * hover flag, which both the font and the colour read. Each mouse event picks the cursor again
 * from TextRect, so the hand shows only over the text even when the widget is wider than its
 * caption.
 */
#include "LinkLabel.h"

#include "ColorLabel.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

CLinkLabel::CLinkLabel(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void CLinkLabel::SetLink(const QString& text)
{
    m_strCaption = text;
    updateGeometry();
    update();
}

void CLinkLabel::SetToolTipText(const QString& text)
{
    if (m_bToolTip) setToolTip(text);
}

QFont CLinkLabel::TextFont() const
{
    QFont shown = font();
    shown.setUnderline(m_bHovering);
    return shown;
}

QRect CLinkLabel::TextRect() const
{
    const QFontMetrics metrics(TextFont());
    // The right edge is half an average character past the text, capped at the widget's width:
    // text 80 px wide with a 7 px average gives 83, or less if the widget is narrower.
    const int right = metrics.horizontalAdvance(m_strCaption) + metrics.averageCharWidth() / 2;
    return QRect(0, 0, std::min(right, width()), height());
}

QSize CLinkLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A whole average character of slack, so the hinted width always holds TextRect's
    // half-character margin.
    return QSize(metrics.horizontalAdvance(m_strCaption) + metrics.averageCharWidth(), metrics.height());
}

void CLinkLabel::paintEvent(QPaintEvent*)
{
    // Visited wins over hover, and hover over normal, so a visited link never turns the hover
    // colour again.
    const uint32_t color = m_bVisited ? m_crVisited : (m_bHovering ? m_crHover : m_crNormal);
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setFont(TextFont());
    painter.setPen(quorvix::ColorFromColorRef(color));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_strCaption);
}

void CLinkLabel::SetCursorFor(QPoint at)
{
    // The constructor starts with the hand, and the first enter or move corrects it.
    setCursor(TextRect().contains(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CLinkLabel::enterEvent(QEnterEvent* event)
{
    m_bHovering = true;
    SetCursorFor(event->position().toPoint());
    update();
}

void CLinkLabel::leaveEvent(QEvent*)
{
    m_bHovering = false;
    update();
}

void CLinkLabel::mouseMoveEvent(QMouseEvent* event)
{
    SetCursorFor(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CLinkLabel::mousePressEvent(QMouseEvent* event)
{
    SetCursorFor(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    SetCursorFor(at);
    // A press on the text and a release beside it opens nothing; neither does an invalid URL.
    if (event->button() == Qt::LeftButton && TextRect().contains(at) && m_target.isValid()) {
        // Only an open that worked turns the link visited.
        if (QDesktopServices::openUrl(m_target)) {
            m_bVisited = true;
            update();
        }
    }
    QWidget::mouseReleaseEvent(event);
}
