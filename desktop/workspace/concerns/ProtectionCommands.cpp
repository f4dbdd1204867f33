// Protecting a document with a password and removing the protection, and
// Validate Signatures. The document runs the files and the library.
#include "ProtectionCommands.h"

#include "InterfaceLanguage.h"
#include "MessageBox.h"
#include "Modal.h"
#include "QuorvixDocument.h"
#include "SignatureReport.h"

namespace {

// The protection the user asked for did not come about: the Protect command
// ends with the document as it was, and a command that was to let the
// document out stops.
const QString kNotProtected = QStringLiteral("PR1");
const QString kNotProtectedNotPassedOn = QStringLiteral("PR2");

// The library says only that the protection was not removed. Reading the
// document with the password tells a wrong password from a failed write; a
// library that cannot read it at all leaves the password the likely cause.
bool OpensWithPassword(CQuorvixDocument& document, const QString& password)
{
    const SigningInt count = document.SigningLibrary().GetSignaturesCount(document.GetWorkingCopy(), password);
    return count && *count >= 0;
}

}  // namespace

CProtectionCommands::CProtectionCommands(const ConcernParts& parts) : CConcernTarget(parts)
{
    SetCommandMap<CProtectionCommands>(this, CommandMap());
}

std::span<const CmdMapEntry<CProtectionCommands>> CProtectionCommands::CommandMap()
{
    static const CmdMapEntry<CProtectionCommands> kMap[] = {
        ON_COMMAND(ID_PROTECT_DOCUMENT, &CProtectionCommands::OnProtectDocument),
        ON_UPDATE_COMMAND_UI<CProtectionCommands>(ID_PROTECT_DOCUMENT, &CProtectionCommands::OnUpdateDocumentCommand),
        ON_COMMAND(ID_UNPROTECT_DOCUMENT, &CProtectionCommands::OnUnprotectDocument),
        ON_UPDATE_COMMAND_UI<CProtectionCommands>(ID_UNPROTECT_DOCUMENT, &CProtectionCommands::OnUpdateDocumentCommand),
        ON_COMMAND(ID_VALIDATE_SIGNATURES, &CProtectionCommands::OnValidateSignatures),
        ON_UPDATE_COMMAND_UI<CProtectionCommands>(ID_VALIDATE_SIGNATURES,
                                                  &CProtectionCommands::OnUpdateDocumentCommand),
    };
    return kMap;
}

std::optional<QString> CProtectionCommands::AskPassword(CPasswordDlg::Purpose purpose)
{
    CPasswordDlg dlg(quorvix::ProgramLanguage(), &Window(), purpose);
    if (quorvix::RunModal(dlg) != QDialog::Accepted) return std::nullopt;
    return dlg.GetPassword().trimmed();
}

bool CProtectionCommands::OfferProtection()
{
    CQuorvixDocument& document = Document();
    if (!document.IsSigned() || document.IsProtected()) return true;
    if (!document.LoadSigningLibrary()) return true;

    // Declining still runs the document through protection without a
    // password: it is sealed, not encrypted, and not offered again.
    QString password;
    if (Message(QStringLiteral("VD4"), win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES) {
        if (const std::optional<QString> typed = AskPassword(CPasswordDlg::Purpose::NewPassword)) password = *typed;
    }
    const EditOutcome outcome = document.Protect(password);
    if (password.isEmpty()) return true;
    if (outcome == EditOutcome::Applied) {
        Message(QStringLiteral("VD5"), win::MB_OK | win::MB_ICONINFORMATION);
        return true;
    }
    // The user asked for the document to leave protected: it must not
    // leave without, and the user must not believe it did.
    Message(kNotProtectedNotPassedOn, win::MB_OK | win::MB_ICONWARNING);
    return false;
}

void CProtectionCommands::OnProtectDocument()
{
    CQuorvixDocument& document = Document();
    const bool loaded = document.LoadSigningLibrary();
    if (loaded) {
        const SigningInt isProtected = document.IsWorkingCopyProtected();
        if (isProtected && *isProtected != 0) {
            Message(QStringLiteral("VD6"), win::MB_OK | win::MB_ICONINFORMATION);
            return;
        }
    }
    if (document.GetOriginalPath().isEmpty()) return;
    if (!PromptSaveChanges()) return;
    Pages().RedisplayDocument();
    if (!loaded) return;

    const std::optional<QString> password = AskPassword(CPasswordDlg::Purpose::NewPassword);
    if (!password || password->isEmpty()) return;
    if (document.Protect(*password) == EditOutcome::Applied)
        Message(QStringLiteral("VD5"), win::MB_OK | win::MB_ICONINFORMATION);
    else
        Message(kNotProtected, win::MB_OK | win::MB_ICONWARNING);
}

void CProtectionCommands::OnUnprotectDocument()
{
    CQuorvixDocument& document = Document();
    if (!document.LoadSigningLibrary()) return;
    const SigningInt isProtected = document.IsWorkingCopyProtected();
    if (isProtected && *isProtected == 0) {
        Message(QStringLiteral("VD7"), win::MB_OK | win::MB_ICONINFORMATION);
        return;
    }
    const std::optional<QString> password = AskPassword(CPasswordDlg::Purpose::ExistingPassword);
    if (!password || password->isEmpty()) return;
    switch (document.Unprotect(*password)) {
        case EditOutcome::Applied:
            Message(QStringLiteral("VD8"), win::MB_OK | win::MB_ICONINFORMATION);
            break;
        case EditOutcome::Failed:
            // The working copy is as it was, and still protected: the user
            // must learn why, or it looks as if nothing was done.
            Message(OpensWithPassword(document, *password) ? QStringLiteral("VD51") : QStringLiteral("VD50"),
                    win::MB_OK | win::MB_ICONWARNING);
            break;
        default:
            break;
    }
}

void CProtectionCommands::OnValidateSignatures()
{
    CQuorvixDocument& document = Document();
    if (!document.LoadSigningLibrary()) return;
    // A protected document is read with its password; Cancel ends the
    // command, as it does everywhere else.
    QString password;
    const SigningInt isProtected = document.IsWorkingCopyProtected();
    const bool needsPassword = isProtected && *isProtected != 0;
    if (needsPassword) {
        const std::optional<QString> typed = AskPassword(CPasswordDlg::Purpose::ExistingPassword);
        if (!typed) return;
        password = *typed;
    }
    const std::optional<quorvix::SignatureReport> report =
        quorvix::BuildSignatureReport(document.SigningLibrary(), document.GetWorkingCopy(), password, KeyFilePath(),
                                      [this](const QString& key) { return Text(key); });
    if (!report) return;
    // Unreadable with the password: it is wrong, and the document may well
    // hold signatures.
    if (needsPassword && !report->m_bReadable) {
        Message(QStringLiteral("VD50"), win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    Box(report->m_strText, win::MB_OK | (report->m_bReadable ? win::MB_ICONINFORMATION : win::MB_ICONWARNING));
}
