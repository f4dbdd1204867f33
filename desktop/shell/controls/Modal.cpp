/*
 * Thin forwarders that add the program's caption and hand message boxes and modal runs to the
 * win:: seams.
 */
#include "Modal.h"

#include "MessageBox.h"
#include "ModalDialog.h"

namespace quorvix {

int QuorvixMessageBox(QWidget* parent, const QString& text, unsigned flags)
{
    return win::MessageBox(parent, text, kCaption, flags);
}

int RunModal(QDialog& dialog)
{
    return win::RunModal(dialog);
}

}  // namespace quorvix
