/*
 * Production implementations of the view's seams: each Production() returns one function-local
 * static, so every caller shares the same object, and the factory makes a CSettingsDlg in the
 * program language.
 */
#include "ViewSeams.h"

#include "InterfaceLanguage.h"
#include "SettingsDlg.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

namespace quorvix {
namespace {

class ExecContextMenu final : public IContextMenu {
public:
    unsigned Track(QMenu& menu, QPoint globalPos) override
    {
        QAction* chosen = menu.exec(globalPos);
        // A menu closed without a choice returns null, which gives 0.
        return chosen ? chosen->data().toUInt() : 0;
    }
};

class ShellSettingsDialog final : public ISettingsDialogFactory {
public:
    std::unique_ptr<QDialog> Create(QWidget* parent) override
    {
        auto dialog = std::make_unique<CSettingsDlg>(ProgramLanguage(), parent);
        return dialog;
    }
};

}  // namespace

IContextMenu& IContextMenu::Production()
{
    static ExecContextMenu menu;
    return menu;
}

ISettingsDialogFactory& ISettingsDialogFactory::Production()
{
    static ShellSettingsDialog factory;
    return factory;
}

}  // namespace quorvix
