/*
 * Sends every modal dialog through the IModalDialogs seam, whose production object calls
 * QDialog::exec and returns its result.
 */
#include "ModalDialog.h"

#include <QDialog>

namespace win {
namespace {

class ExecDialogs final : public IModalDialogs {
public:
    int Run(QDialog& dialog) override { return dialog.exec(); }
};

}  // namespace

IModalDialogs& IModalDialogs::Production()
{
    static ExecDialogs dialogs;
    return dialogs;
}

int RunModal(QDialog& dialog)
{
    return quorvix::Seam<IModalDialogs>::Get().Run(dialog);
}

}  // namespace win
