#include "ConcernTarget.h"

#include "InterfaceLanguage.h"
#include "MessageBox.h"
#include "Modal.h"
#include "QuorvixDocument.h"
#include "ToolController.h"
#include "ViewHost.h"

QString CConcernTarget::Text(const QString& key) const
{
    return quorvix::InterfaceMessage(key);
}

int CConcernTarget::Box(const QString& text, unsigned flags)
{
    return quorvix::QuorvixMessageBox(&m_parts.window, text, flags);
}

QString CConcernTarget::KeyFilePath() const
{
    return m_parts.host ? m_parts.host->GetKeyFilePath() : QString();
}

void CConcernTarget::OnUpdateDocumentCommand(CCmdUI& cmdUI)
{
    cmdUI.Enable(m_parts.pages.PageCount() > 0);
    cmdUI.SetCheck(0);
}

bool CConcernTarget::PromptSaveChanges()
{
    // A signature or picture has its own question first; one written on
    // Yes is an edit the document question then asks about.
    if (!Tools().SettleBeforeDocumentCommand()) return false;
    if (!Document().IsModified() && !Tools().HasPendingContent()) return true;
    const int answer = Message(QStringLiteral("VD3"), win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
    if (answer == win::IDCANCEL) return false;
    // What the user said to keep goes in before the document leaves, or the
    // command stops with it still in its window.
    return answer != win::IDYES || Tools().WritePending();
}
