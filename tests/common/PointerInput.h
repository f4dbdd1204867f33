#pragma once
// Mouse input for tool window tests: events sent straight to a widget, as the
// window system delivers them while the left button is held.
#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

#include <vector>

namespace testinput {

inline bool SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

inline void Press(QWidget& widget, QPoint at)
{
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}
inline void Move(QWidget& widget, QPoint at)
{
    SendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}
inline void Release(QWidget& widget, QPoint at)
{
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Press at the first point, move through the middle ones, release at the last.
inline void Stroke(QWidget& widget, const std::vector<QPoint>& points)
{
    Press(widget, points.front());
    for (std::size_t i = 1; i + 1 < points.size(); ++i) Move(widget, points[i]);
    Release(widget, points.back());
}

}  // namespace testinput
