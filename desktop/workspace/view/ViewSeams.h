#pragma once
// The outside services of the document view: the select tool's context menu
// and the settings dialog. Tests answer them through their seams.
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

// Makes the settings dialog: the shell's in production.
class ISettingsDialogFactory {
public:
    virtual ~ISettingsDialogFactory() = default;
    virtual std::unique_ptr<QDialog> Create(QWidget* parent) = 0;
    static ISettingsDialogFactory& Production();
};

}  // namespace quorvix
