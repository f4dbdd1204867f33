// The save prompt: before a command hands the document on, pending edits
// are applied or left as the user says.
#include "ChildView.h"

#include "MessageBox.h"
#include "Modal.h"

bool CChildView::PromptSaveChanges()
{
    if (!m_document.IsModified() && InkStrokeCount() == 0 && SignatureStrokeCount() == 0) return true;
    const int answer = quorvix::QuorvixMessageBox(this, GetLangString(QStringLiteral("VD3")),
                                                  win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
    if (answer == win::IDCANCEL) return false;
    if (answer == win::IDYES) {
        // The signature window's strokes are not applied here: a signature
        // goes in only through its own command.
        ApplyInk();
        ApplyText();
    }
    return true;
}
