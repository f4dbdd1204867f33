// The save prompt that Protect, View in Acrobat and E-Mail show for edits
// that are not in the saved document yet.
#include "ChildView.h"

#include "MessageBox.h"
#include "Modal.h"

bool CChildView::PromptSaveChanges()
{
    if (!m_document.IsModified() && !m_tools.HasPendingContent()) return true;
    const int answer = quorvix::QuorvixMessageBox(this, GetLangString(QStringLiteral("VD3")),
                                                  win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
    if (answer == win::IDCANCEL) return false;
    // What the user said to keep goes in before the document leaves, or the
    // command stops with it still in its window.
    return answer != win::IDYES || m_tools.WritePending();
}
