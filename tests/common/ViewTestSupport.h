#pragma once
// Small helpers for tests of the document view: its timers, the settings it
// reads, the tool it is in and the boxes dragged over its page, all reached as
// the program reaches them.
#include "ChildView.h"
#include "DrawPreview.h"
#include "PointerInput.h"
#include "SignaturePreview.h"

#include <QSettings>
#include <QTimer>
#include <QVariant>

#include <initializer_list>
#include <utility>
#include <vector>

// The view's timer of that id runs (the view names each "ViewTimer" and its id).
inline bool IsViewTimerArmed(const CChildView& view, int id)
{
    const auto* timer = view.findChild<QTimer*>(QStringLiteral("ViewTimer%1").arg(id), Qt::FindDirectChildrenOnly);
    return timer && timer->isActive();
}

// The timer by that name, of the view or of one of its commands, runs.
inline bool IsViewTimerArmed(const CChildView& view, const QString& name)
{
    const auto* timer = view.findChild<QTimer*>(name, Qt::FindDirectChildrenOnly);
    return timer && timer->isActive();
}

// Runs at once what the view's timer by that name (the view's own
// "ViewTimer" and its id, or one of its commands' timers) runs at its
// timeout; false when no such timer was ever armed.
inline bool FireViewTimer(const CChildView& view, const QString& name)
{
    auto* timer = view.findChild<QTimer*>(name, Qt::FindDirectChildrenOnly);
    if (!timer) return false;
    if (timer->isSingleShot()) timer->stop();
    return QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

inline bool FireViewTimer(const CChildView& view, int id)
{
    return FireViewTimer(view, QStringLiteral("ViewTimer%1").arg(id));
}

// Stores settings, then lets the view read them again, as it does after the
// settings dialog's OK.
inline void ChangeViewSettings(CChildView& view, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    {
        QSettings store(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix"));
        for (const auto& [name, value] : values) store.setValue(QString::fromLatin1(name), value);
    }
    view.LoadSettings();
}

// The strokes drawn in the ink and the signature window; none while the
// window is not built.
inline int InkStrokes(CChildView& view)
{
    const CDrawPreview* ink = view.Tools().Ink();
    return ink ? ink->GetStrokes().GetCount() : 0;
}

inline int SignatureStrokes(CChildView& view)
{
    const CSignaturePreview* signature = view.Tools().Signature();
    return signature ? signature->GetStrokes().GetCount() : 0;
}

// Puts the view into a tool by the tool's own command (Pen at 100 %).
inline void ChooseTool(CChildView& view, int tool)
{
    switch (tool) {
        case CToolController::TOOL_INK:
            view.OnCmdMsg(ID_TOOL_PEN);
            break;
        case CToolController::TOOL_HAND:
            view.OnCmdMsg(ID_TOOL_HAND);
            break;
        case CToolController::TOOL_LOUPE:
            view.OnCmdMsg(ID_TOOL_LOUPE);
            break;
        case CToolController::TOOL_TEXT:
            view.OnCmdMsg(ID_TOOL_TEXT);
            break;
        case CToolController::TOOL_SIGNATURE:
            view.OnCmdMsg(ID_TOOL_SIGNATURE);
            break;
        case CToolController::TOOL_SELECT:
            view.OnCmdMsg(ID_TOOL_SELECT);
            break;
        case CToolController::TOOL_PICTURE:
            view.OnCmdMsg(ID_TOOL_PICTURE);
            break;
        default:
            break;
    }
}

// Drags a box over the shown page with the tool in force, as the user does
// with the mouse: from its top left corner to its bottom right one, in
// millimetres from the page's top left corner.
inline void DragBoxOnPage(CChildView& view, const quorvix::MmRect& rc)
{
    const double perMm = 72.0 / 25.4;
    const double height = view.Layout().pagePoints.height();
    auto at = [&](int x, int y) { return view.PageToView({x * perMm, height - y * perMm}).toPoint(); };
    testinput::Stroke(*view.viewport(), {at(rc.left, rc.top), at(rc.right, rc.bottom), at(rc.right, rc.bottom)});
}

// A signature written into the window with the mouse: a zigzag of one stroke
// across its drawing area.
inline void WriteZigzag(CSignaturePreview& window)
{
    std::vector<QPoint> points{{20, 40}};
    for (int i = 1; i <= 8; ++i) points.emplace_back(20 + 20 * i, i % 2 ? 80 : 40);
    points.emplace_back(180, 60);
    testinput::Stroke(window, points);
}
