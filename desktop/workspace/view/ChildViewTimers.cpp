// The view's timers, by the ids the commands arm them with.
#include "ChildView.h"

#include "DrawPreview.h"

#include <QTimer>

QTimer& CChildView::ViewTimer(int nIDEvent)
{
    // One child timer per id, named after it ("ViewTimer1"), made when first
    // armed; the view owns it as its parent.
    const QString name = QStringLiteral("ViewTimer%1").arg(nIDEvent);
    if (auto* timer = findChild<QTimer*>(name, Qt::FindDirectChildrenOnly)) return *timer;
    auto* timer = new QTimer(this);
    timer->setObjectName(name);
    connect(timer, &QTimer::timeout, this, [this, nIDEvent] { OnTimer(nIDEvent); });
    return *timer;
}

void CChildView::SetTimer(int nIDEvent, int elapseMs)
{
    // Arming a running timer again restarts it with the new period.
    ViewTimer(nIDEvent).start(elapseMs);
}

void CChildView::KillTimer(int nIDEvent)
{
    if (auto* timer = findChild<QTimer*>(QStringLiteral("ViewTimer%1").arg(nIDEvent), Qt::FindDirectChildrenOnly))
        timer->stop();
}

void CChildView::OnTimer(int nIDEvent)
{
    switch (nIDEvent) {
        case IDT_PEN_RETRY:
        case IDT_ERASER_RETRY:
            // Inking starts only at exactly 100 %: the ink overlay's points
            // become page points without regard to the zoom.
            if (GetZoom() == 1.0f) {
                KillTimer(nIDEvent);
                nIDEvent == IDT_PEN_RETRY ? OnPen() : OnEraser();
            }
            break;
        case IDT_INK_REPOSITION:
            KillTimer(nIDEvent);
            if (CDrawPreview* ink = m_tools.Ink()) {
                PlaceInkOverlay();
                viewport()->update();
                ink->update();
                for (QWidget* child : ink->findChildren<QWidget*>()) child->update();
            }
            break;
        default:
            break;
    }
}
