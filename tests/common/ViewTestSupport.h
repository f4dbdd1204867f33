#pragma once
// Small helpers for tests of the document view: its timers, the settings it
// reads, and the tool it is in, all reached as the program reaches them.
#include "ChildView.h"
#include "DrawPreview.h"
#include "SignaturePreview.h"

#include <QSettings>
#include <QTimer>
#include <QVariant>

#include <initializer_list>
#include <utility>

// The view's timer of that id runs (the view names each "ViewTimer" and its id).
inline bool IsViewTimerArmed(const CChildView& view, int id)
{
    const auto* timer = view.findChild<QTimer*>(QStringLiteral("ViewTimer%1").arg(id), Qt::FindDirectChildrenOnly);
    return timer && timer->isActive();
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
            view.OnPen();
            break;
        case CToolController::TOOL_HAND:
            view.OnHandTool();
            break;
        case CToolController::TOOL_LOUPE:
            view.OnLoupe();
            break;
        case CToolController::TOOL_TEXT:
            view.OnText();
            break;
        case CToolController::TOOL_SIGNATURE:
            view.OnSignature();
            break;
        case CToolController::TOOL_SELECT:
            view.OnSelectTool();
            break;
        case CToolController::TOOL_PICTURE:
            view.OnPicture();
            break;
        default:
            break;
    }
}
