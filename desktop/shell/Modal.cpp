/*
 * Keeps one function-local answer for modal dialogs: RunModal calls it when set and runs the
 * dialog itself otherwise, and SetModalAnswer swaps it.
 */
#include "Modal.h"

#include "MessageBox.h"

#include <QDialog>

namespace quorvix {
namespace {

ModalAnswer& Answer()
{
    static ModalAnswer answer;
    return answer;
}

}  // namespace

int QuorvixMessageBox(QWidget* parent, const QString& text, unsigned flags)
{
    return win::MessageBox(parent, text, kCaption, flags);
}

int RunModal(QDialog& dialog)
{
    if (Answer()) return Answer()(dialog);
    return dialog.exec();
}

ModalAnswer SetModalAnswer(ModalAnswer answer)
{
    // The old answer is returned so the caller can put it back.
    ModalAnswer previous = std::move(Answer());
    Answer() = std::move(answer);
    return previous;
}

}  // namespace quorvix
