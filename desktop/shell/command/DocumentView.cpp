/*
 * Asks the closing question. The tool windows settle first, and nothing is asked without unsaved
 * work; Cancel stops, No goes on, and Yes goes on only when saving succeeds.
 */
#include "DocumentView.h"

#include "MessageBox.h"
#include "Modal.h"

bool IDocumentView::SaveModified(QWidget* parent, const QString& question)
{
    if (!SettleToolWork()) return false;
    if (!HasUnsavedWork()) return true;
    const int answer = quorvix::QuorvixMessageBox(parent, question, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
    if (answer == win::IDCANCEL) return false;
    return answer != win::IDYES || SaveOnClose();
}
