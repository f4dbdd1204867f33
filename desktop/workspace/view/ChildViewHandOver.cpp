// E-Mail and the viewer hand-over: the document, with pending edits settled
// and the protection offered, goes to the user's mail program or PDF viewer.
// Both get a copy of their own (HandOverCopy.h): they read it when they
// please, long after the working copy has changed or gone.
#include "ChildView.h"

#include "HandOverCopy.h"
#include "MailClient.h"
#include "MessageBox.h"
#include "ViewerDdeClient.h"

#include <QPointer>

namespace {

constexpr CmdMapEntry<CChildView> kHandOverMap[] = {
    ON_COMMAND(ID_FILE_EMAIL, &CChildView::OnFileEmail),
    ON_UPDATE_COMMAND_UI(ID_FILE_EMAIL, &CChildView::OnUpdateDocumentCommand),
    ON_COMMAND(ID_VIEW_IN_ACROBAT, &CChildView::OnViewInAcrobat),
    ON_UPDATE_COMMAND_UI(ID_VIEW_IN_ACROBAT, &CChildView::OnUpdateDocumentCommand),
};

// The messages when no program takes the document.
const QString kNoMailProgram = QStringLiteral("VD53");
const QString kNoViewer = QStringLiteral("VD54");

}  // namespace

std::span<const CmdMapEntry<CChildView>> CChildView::HandOverCommandMap()
{
    return kHandOverMap;
}

std::function<void(bool)> CChildView::HandOverEnded(const QString& copy, const QString& messageKey)
{
    // The program may end long after the command, even after the view.
    return [view = QPointer<CChildView>(this), copy, messageKey](bool handedOver) {
        if (handedOver) return;
        // Nobody will read the copy now.
        quorvix::RemoveHandOverCopy(copy);
        if (view) view->ShowDocumentMessage(messageKey, win::MB_OK | win::MB_ICONWARNING);
    };
}

void CChildView::OnFileEmail()
{
    if (!GetViewHost()) return;
    if (m_document.GetOriginalPath().isEmpty()) return;
    if (!PromptSaveChanges()) return;
    if (!OfferProtection()) {
        Redisplay();
        return;
    }

    // Without xdg-email no copy is made for nobody. The mail program's
    // window is its own: nothing waits for the message to be sent, and the
    // copy stays for it to read.
    mail::IMailClient& mailer = mail::MailClient();
    if (!mailer.IsAvailable()) {
        ShowDocumentMessage(kNoMailProgram, win::MB_OK | win::MB_ICONWARNING);
    } else if (const QString copy = m_document.MakeHandOverCopy(); !copy.isEmpty()) {
        const std::function<void(bool)> ended = HandOverEnded(copy, kNoMailProgram);
        if (!mailer.AttachFile(copy, ended)) ended(false);
    }
    Redisplay();
}

void CChildView::OnViewInAcrobat()
{
    if (m_document.GetOriginalPath().isEmpty()) return;
    if (!PromptSaveChanges()) return;
    Redisplay();
    if (!OfferProtection()) return;

    // Opening the file is all there is to say to the viewer; it is never
    // told to close the document or itself, which would close what the user
    // just asked to see.
    CViewerDdeClient client;
    if (!client.IsReady()) {
        ShowDocumentMessage(kNoViewer, win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    const QString copy = m_document.MakeHandOverCopy();
    if (copy.isEmpty()) return;
    const std::function<void(bool)> ended = HandOverEnded(copy, kNoViewer);
    if (!client.OpenDocument(copy, ended)) ended(false);
}
