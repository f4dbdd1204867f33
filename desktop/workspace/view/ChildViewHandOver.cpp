// E-Mail and the viewer hand-over: the document, with pending edits settled
// and the protection offered, goes to the user's mail program or PDF viewer.
// Both get a copy of their own (HandOverCopy.h): they read it when they
// please, long after the working copy has changed or gone.
#include "ChildView.h"

#include "MailClient.h"
#include "ViewerDdeClient.h"

namespace {

constexpr CmdMapEntry<CChildView> kHandOverMap[] = {
    ON_COMMAND(ID_FILE_EMAIL, &CChildView::OnFileEmail),
    ON_UPDATE_COMMAND_UI(ID_FILE_EMAIL, &CChildView::OnUpdateDocumentCommand),
    ON_COMMAND(ID_VIEW_IN_ACROBAT, &CChildView::OnViewInAcrobat),
    ON_UPDATE_COMMAND_UI(ID_VIEW_IN_ACROBAT, &CChildView::OnUpdateDocumentCommand),
};

}  // namespace

std::span<const CmdMapEntry<CChildView>> CChildView::HandOverCommandMap()
{
    return kHandOverMap;
}

void CChildView::OnFileEmail()
{
    if (!GetViewHost()) return;
    if (m_document.GetOriginalPath().isEmpty()) return;
    if (!PromptSaveChanges()) return;
    OfferProtection();

    // No mail program, no document or no copy: the command ends without a
    // word, as it does when the user cancels the message.
    mail::IMailClient& mailer = mail::MailClient();
    if (mailer.IsAvailable()) {
        const QString copy = m_document.MakeHandOverCopy();
        // The mail program's window is its own: nothing waits for the
        // message to be sent, and the copy stays for it to read.
        if (!copy.isEmpty()) mailer.AttachFile(copy);
    }
    Redisplay();
}

void CChildView::OnViewInAcrobat()
{
    if (m_document.GetOriginalPath().isEmpty()) return;
    if (!PromptSaveChanges()) return;
    Redisplay();
    OfferProtection();

    // Opening the file is all there is to say to the viewer; it is never
    // told to close the document or itself, which would close what the user
    // just asked to see.
    CViewerDdeClient client;
    if (!client.IsReady()) return;
    const QString copy = m_document.MakeHandOverCopy();
    if (!copy.isEmpty()) client.OpenDocument(copy);
}
