// Validate Signatures: the report of every signature record of the working
// copy in one information box.
#include "ChildView.h"

#include "MessageBox.h"
#include "Modal.h"
#include "SignatureReport.h"

void CChildView::OnValidateSignatures()
{
    if (!m_document.LoadSigningLibrary()) return;
    // A protected document is read with its password; Cancel ends the
    // command, as it does everywhere else.
    QString password;
    const SigningInt isProtected = m_document.IsWorkingCopyProtected();
    const bool needsPassword = isProtected && *isProtected != 0;
    if (needsPassword) {
        const std::optional<QString> typed = AskPassword(CPasswordDlg::Purpose::ExistingPassword);
        if (!typed) return;
        password = *typed;
    }
    const std::optional<quorvix::SignatureReport> report =
        quorvix::BuildSignatureReport(m_document.SigningLibrary(), m_document.GetWorkingCopy(), password,
                                      GetKeyFilePath(), [this](const QString& key) { return GetLangString(key); });
    if (!report) return;
    // Unreadable with the password: it is wrong, and the document may well
    // hold signatures.
    if (needsPassword && !report->m_bReadable) {
        ShowDocumentMessage(QStringLiteral("VD50"), win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    quorvix::QuorvixMessageBox(this, report->m_strText, win::MB_OK | win::MB_ICONINFORMATION);
}
