// Both programs get a copy of their own (HandOverCopy.h): they read it when
// they please, long after the working copy has changed or gone.
#include "HandOverCommands.h"

#include "HandOverCopy.h"
#include "MailClient.h"
#include "MessageBox.h"
#include "ProtectionCommands.h"
#include "QuorvixDocument.h"
#include "ViewerDdeClient.h"

namespace {

// The messages when no program takes the document.
const QString kNoMailProgram = QStringLiteral("VD53");
const QString kNoViewer = QStringLiteral("VD54");

}  // namespace

CHandOverCommands::CHandOverCommands(const ConcernParts& parts, CProtectionCommands& protection)
    : CConcernTarget(parts), m_protection(protection)
{
    SetCommandMap<CHandOverCommands>(this, CommandMap());
}

std::span<const CmdMapEntry<CHandOverCommands>> CHandOverCommands::CommandMap()
{
    static const CmdMapEntry<CHandOverCommands> kMap[] = {
        ON_COMMAND(ID_FILE_EMAIL, &CHandOverCommands::OnFileEmail),
        ON_UPDATE_COMMAND_UI<CHandOverCommands>(ID_FILE_EMAIL, &CHandOverCommands::OnUpdateDocumentCommand),
        ON_COMMAND(ID_VIEW_IN_ACROBAT, &CHandOverCommands::OnViewInAcrobat),
        ON_UPDATE_COMMAND_UI<CHandOverCommands>(ID_VIEW_IN_ACROBAT, &CHandOverCommands::OnUpdateDocumentCommand),
    };
    return kMap;
}

std::function<void(bool)> CHandOverCommands::HandOverEnded(const QString& copy, const QString& messageKey)
{
    // The program may end long after the command, even after the view.
    return [this, alive = Alive(), copy, messageKey](bool handedOver) {
        if (handedOver) return;
        // Nobody will read the copy now.
        quorvix::RemoveHandOverCopy(copy);
        if (!alive.expired()) Message(messageKey, win::MB_OK | win::MB_ICONWARNING);
    };
}

void CHandOverCommands::OnFileEmail()
{
    if (!Host()) return;
    if (Document().GetOriginalPath().isEmpty()) return;
    if (!PromptSaveChanges()) return;
    if (!m_protection.OfferProtection()) {
        Pages().RedisplayDocument();
        return;
    }

    // Without xdg-email no copy is made for nobody. The mail program's
    // window is its own: nothing waits for the message to be sent, and the
    // copy stays for it to read.
    mail::IMailClient& mailer = mail::MailClient();
    if (!mailer.IsAvailable()) {
        Message(kNoMailProgram, win::MB_OK | win::MB_ICONWARNING);
    } else if (const QString copy = Document().MakeHandOverCopy(); !copy.isEmpty()) {
        const std::function<void(bool)> ended = HandOverEnded(copy, kNoMailProgram);
        if (!mailer.AttachFile(copy, ended)) ended(false);
    }
    Pages().RedisplayDocument();
}

void CHandOverCommands::OnViewInAcrobat()
{
    if (Document().GetOriginalPath().isEmpty()) return;
    if (!PromptSaveChanges()) return;
    Pages().RedisplayDocument();
    if (!m_protection.OfferProtection()) return;

    // Opening the file is all there is to say to the viewer; it is never
    // told to close the document or itself, which would close what the user
    // just asked to see.
    CViewerDdeClient client;
    if (!client.IsReady()) {
        Message(kNoViewer, win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    const QString copy = Document().MakeHandOverCopy();
    if (copy.isEmpty()) return;
    const std::function<void(bool)> ended = HandOverEnded(copy, kNoViewer);
    if (!client.OpenDocument(copy, ended)) ended(false);
}
