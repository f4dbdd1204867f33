/*
 * Paints the file name of the document it was asked to open, centred in white over a grey
 * background that the widget fills itself.
 */
#include "PlaceholderView.h"

#include <QFileInfo>
#include <QPainter>

CPlaceholderView::CPlaceholderView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DocumentView"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x86, 0x8E));
    setPalette(pal);
}

void CPlaceholderView::OpenDocument(const QString& path)
{
    m_path = path;
    // OpenDocument only stores the path; update() schedules the repaint that shows the new name.
    update();
}

void CPlaceholderView::paintEvent(QPaintEvent*)
{
    // Before any document is named, only the grey background shows.
    if (m_path.isEmpty()) return;
    QPainter p(this);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, QFileInfo(m_path).fileName());
}
