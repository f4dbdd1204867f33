// The save prompt that Protect, View in Acrobat and E-Mail show for edits
// that are not in the saved document yet.
#include "ChildView.h"

#include "MessageBox.h"
#include "Modal.h"

bool CChildView::PromptSaveChanges()
{
    // Strokes in the signature window count as an edit to ask about, though
    // Yes does not apply them.
    if (!m_document.IsModified() && InkStrokeCount() == 0 && SignatureStrokeCount() == 0) return true;
    const int answer = quorvix::QuorvixMessageBox(this, GetLangString(QStringLiteral("VD3")),
                                                  win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
    if (answer == win::IDCANCEL) return false;
    if (answer == win::IDYES) {
        ApplyInk();
        ApplyText();
    }
    return true;
}
