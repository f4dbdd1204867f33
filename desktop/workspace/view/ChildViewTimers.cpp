// The view's timers, by the ids the commands arm them with.
#include "ChildView.h"

#include "DrawPreview.h"

#include <QDialog>
#include <QTimerEvent>

void CChildView::SetTimer(int nIDEvent, int elapseMs)
{
    // Arming a running timer again restarts it with the new period.
    m_timers[nIDEvent].start(elapseMs, this);
}

void CChildView::KillTimer(int nIDEvent)
{
    const auto it = m_timers.find(nIDEvent);
    if (it != m_timers.end()) it->second.stop();
}

bool CChildView::IsTimerArmed(int nIDEvent) const
{
    const auto it = m_timers.find(nIDEvent);
    return it != m_timers.end() && it->second.isActive();
}

void CChildView::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, timer] : m_timers)
        if (timer.timerId() == event->timerId()) return OnTimer(id);
    CPagrelo::timerEvent(event);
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
        case IDT_NEXT_SIGNATURE_SLOT:
            KillTimer(nIDEvent);
            PlaceSignatureSlot();
            break;
        default:
            break;
    }
}
