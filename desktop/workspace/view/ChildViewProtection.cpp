// Protecting a document with a password and removing the protection: the
// offer made before a signed document leaves the program, and the Protect
// and Unprotect commands. The document runs the files and the library.
#include "ChildView.h"

#include "MessageBox.h"
#include "Modal.h"
#include "PasswordDlg.h"

namespace {

constexpr CmdMapEntry<CChildView> kProtectionMap[] = {
    ON_COMMAND(ID_PROTECT_DOCUMENT, &CChildView::OnProtectDocument),
    ON_UPDATE_COMMAND_UI(ID_PROTECT_DOCUMENT, &CChildView::OnUpdateDocumentCommand),
    ON_COMMAND(ID_UNPROTECT_DOCUMENT, &CChildView::OnUnprotectDocument),
    ON_UPDATE_COMMAND_UI(ID_UNPROTECT_DOCUMENT, &CChildView::OnUpdateDocumentCommand),
    ON_COMMAND(ID_VALIDATE_SIGNATURES, &CChildView::OnValidateSignatures),
    ON_UPDATE_COMMAND_UI(ID_VALIDATE_SIGNATURES, &CChildView::OnUpdateDocumentCommand),
};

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

std::span<const CmdMapEntry<CChildView>> CChildView::ProtectionCommandMap()
{
    return kProtectionMap;
}

std::optional<QString> CChildView::AskPassword(CPasswordDlg::Purpose purpose)
{
    CPasswordDlg dlg(this, purpose);
    if (quorvix::RunModal(dlg) != QDialog::Accepted) return std::nullopt;
    return dlg.GetPassword().trimmed();
}

bool CChildView::OfferProtection()
{
    if (!m_document.IsSigned() || m_document.IsProtected()) return true;
    if (!m_document.LoadSigningLibrary()) return true;

    // Declining still runs the document through protection without a
    // password: it is sealed, not encrypted, and not offered again.
    QString password;
    if (quorvix::QuorvixMessageBox(this, GetLangString(QStringLiteral("VD4")), win::MB_YESNO | win::MB_ICONQUESTION) ==
        win::IDYES) {
        if (const std::optional<QString> typed = AskPassword(CPasswordDlg::Purpose::NewPassword)) password = *typed;
    }
    const EditOutcome outcome = m_document.Protect(password);
    if (password.isEmpty()) return true;
    if (outcome == EditOutcome::Applied) {
        ShowDocumentMessage(QStringLiteral("VD5"), win::MB_OK | win::MB_ICONINFORMATION);
        return true;
    }
    // The user asked for the document to leave protected: it must not
    // leave without, and the user must not believe it did.
    ShowDocumentMessage(kNotProtectedNotPassedOn, win::MB_OK | win::MB_ICONWARNING);
    return false;
}

void CChildView::OnProtectDocument()
{
    const bool loaded = m_document.LoadSigningLibrary();
    if (loaded) {
        const SigningInt isProtected = m_document.IsWorkingCopyProtected();
        if (isProtected && *isProtected != 0) {
            ShowDocumentMessage(QStringLiteral("VD6"), win::MB_OK | win::MB_ICONINFORMATION);
            return;
        }
    }
    if (m_document.GetOriginalPath().isEmpty()) return;
    if (!PromptSaveChanges()) return;
    Redisplay();
    if (!loaded) return;

    const std::optional<QString> password = AskPassword(CPasswordDlg::Purpose::NewPassword);
    if (!password || password->isEmpty()) return;
    if (m_document.Protect(*password) == EditOutcome::Applied)
        ShowDocumentMessage(QStringLiteral("VD5"), win::MB_OK | win::MB_ICONINFORMATION);
    else
        ShowDocumentMessage(kNotProtected, win::MB_OK | win::MB_ICONWARNING);
}

void CChildView::OnUnprotectDocument()
{
    if (!m_document.LoadSigningLibrary()) return;
    const SigningInt isProtected = m_document.IsWorkingCopyProtected();
    if (isProtected && *isProtected == 0) {
        ShowDocumentMessage(QStringLiteral("VD7"), win::MB_OK | win::MB_ICONINFORMATION);
        return;
    }
    const std::optional<QString> password = AskPassword(CPasswordDlg::Purpose::ExistingPassword);
    if (!password || password->isEmpty()) return;
    switch (m_document.Unprotect(*password)) {
        case EditOutcome::Applied:
            ShowDocumentMessage(QStringLiteral("VD8"), win::MB_OK | win::MB_ICONINFORMATION);
            break;
        case EditOutcome::Failed:
            // The working copy is as it was, and still protected: the user
            // must learn why, or it looks as if nothing was done.
            ShowDocumentMessage(
                OpensWithPassword(m_document, *password) ? QStringLiteral("VD51") : QStringLiteral("VD50"),
                win::MB_OK | win::MB_ICONWARNING);
            break;
        default:
            break;
    }
}
