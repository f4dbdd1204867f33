// Validate Signatures: the report of every signature record of the working
// copy in one information box.
#include "ChildView.h"

#include "MessageBox.h"
#include "Modal.h"
#include "SignatureReport.h"

void CChildView::OnValidateSignatures()
{
    if (!m_document.LoadSigningLibrary()) return;
    // A protected document is read with its password; a cancelled or wrong
    // one leaves it unreadable, which the report tells as no signatures.
    QString password;
    const SigningInt isProtected = m_document.IsWorkingCopyProtected();
    if (isProtected && *isProtected != 0) {
        if (const std::optional<QString> typed = AskPassword()) password = *typed;
    }
    const std::optional<QString> report =
        quorvix::BuildSignatureReport(m_document.SigningLibrary(), m_document.GetWorkingCopy(), password,
                                      GetKeyFilePath(), [this](const QString& key) { return GetLangString(key); });
    if (!report) return;
    quorvix::QuorvixMessageBox(this, *report, win::MB_OK | win::MB_ICONINFORMATION);
}
