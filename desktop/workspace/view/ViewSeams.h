#pragma once
// The outside services of the document view: the select tool's context menu,
// the settings dialog and the writing of a tool window's content into the
// document. Tests answer them through their seams.
#include "ChildView.h"
#include "Seam.h"

#include <QPoint>
#include <QString>

#include <memory>

class QDialog;
class QMenu;
class QWidget;

namespace quorvix {

// Whoever runs the context menu: QMenu::exec in production.
class IContextMenu {
public:
    virtual ~IContextMenu() = default;
    // The chosen command (the data of the chosen action), 0 for none.
    virtual unsigned Track(QMenu& menu, QPoint globalPos) = 0;
    static IContextMenu& Production();
};

// Makes the settings dialog for a language: the shell's in production.
class ISettingsDialogFactory {
public:
    virtual ~ISettingsDialogFactory() = default;
    virtual std::unique_ptr<QDialog> Create(QWidget* parent, const QString& language) = 0;
    static ISettingsDialogFactory& Production();
};

// Writes a tool window's content into the document on Yes in a settling
// question: the tool table's apply in production. Tests of the settling see
// what Yes applied without a signing library behind the document.
class IToolWindowApply {
public:
    virtual ~IToolWindowApply() = default;
    // True when the content went into the document (the window is empty
    // now), false when the window still holds it.
    virtual bool Apply(CChildView& view, CChildView::ToolWindow window) = 0;
    static IToolWindowApply& Production();
};

}  // namespace quorvix
