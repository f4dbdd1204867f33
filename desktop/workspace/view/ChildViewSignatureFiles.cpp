// Signature files: the signature window's strokes sealed by the signing
// library into a file, and loaded back into the window of any document.
#include "ChildView.h"

#include "BrowseDialog.h"
#include "MessageBox.h"
#include "Modal.h"
#include "SignatureFile.h"
#include "SignaturePreview.h"

#include <string_view>

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kSignatureFilter = "Quorvix Signature files (*.vrk)\0*.vrk\0\0"sv;

// The texts of this command are English in every language.
const QString kCannotEncrypt = QStringLiteral("Cannot encrypt signature data");
const QString kNotValid = QStringLiteral("Signature file is not valid");
const QString kCannotSave = QStringLiteral("Cannot save the signature file.");

// Every outcome text of the library's decryption holds one of these, and no
// ink text holds any.
bool IsDecryptionError(const QString& result)
{
    return result.contains(QLatin1String("he key")) || result.contains(QLatin1String("the data")) ||
           result.contains(QLatin1String("is not"));
}

}  // namespace

void CChildView::OnCaptureSignatureToFile()
{
    if (!m_tools.Signature()) return;
    // Window pixels, so the signature comes back at the size it was written.
    const QString inkText = m_tools.Signature()->GetRawInkText();
    if (inkText.isEmpty()) return;
    const QString keyFile = GetKeyFilePath();
    const SigningText record = m_document.SigningLibrary().EncryptSignatureFile(inkText, keyFile);
    if (!record) return;  // no library or no export: nothing to say
    // Without a key file the library seals with its demonstration key, which
    // anyone can open and which no signature file is ever loaded with.
    if (keyFile.isEmpty() || record->isEmpty()) {
        quorvix::QuorvixMessageBox(this, kCannotEncrypt, win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    CBrowseDialog dlg(false, "vrk", nullptr, quorvix::OFN_HIDEREADONLY, kSignatureFilter, this);
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    // The user must not think the signature kept when it is not on disk.
    if (!quorvix::WriteSignatureFile(dlg.GetPathName(), *record))
        quorvix::QuorvixMessageBox(this, kCannotSave, win::MB_OK | win::MB_ICONWARNING);
}

void CChildView::OnLoadSignatureFromFile()
{
    CBrowseDialog dlg(true, "vrk", nullptr, quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, kSignatureFilter,
                      this);
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    if (!m_tools.IsShown(ToolWindow::Signature)) return;

    const quorvix::SignatureFileContent content = quorvix::ReadSignatureFile(dlg.GetPathName());
    using Status = quorvix::SignatureFileContent::Status;
    if (content.m_status == Status::Unreadable) return;
    if (content.m_status == Status::NotValid) {
        quorvix::QuorvixMessageBox(this, kNotValid, win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    const SigningText result = m_document.SigningLibrary().DecryptSignatureFile(
        QString::fromUtf8(content.m_record.data(), qsizetype(content.m_record.size())), GetKeyFilePath());
    if (!result || result->isNull()) return;
    if (IsDecryptionError(*result)) {
        quorvix::QuorvixMessageBox(this, *result, win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    // An empty text leaves the window's strokes as they are.
    m_tools.Signature()->ParseDeviceText(*result);
}

void CChildView::OnUpdateCaptureSignatureToFile(CCmdUI& cmdUI)
{
    cmdUI.Enable(m_tools.IsShown(ToolWindow::Signature) && !m_tools.Signature()->GetRawInkText().isEmpty());
}

void CChildView::OnUpdateLoadSignatureFromFile(CCmdUI& cmdUI)
{
    cmdUI.Enable(m_tools.IsShown(ToolWindow::Signature));
}
