// Signature files: the signature window's strokes sealed by the signing
// library into a file, and loaded back into the window of any document.
#include "ChildView.h"

#include "BrowseDialog.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"
#include "SignatureFile.h"
#include "SignaturePreview.h"

#include <string_view>

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kSignatureFilter = "Quorvix Signature files (*.vrk)\0*.vrk\0\0"sv;

const QString kCannotEncrypt = QStringLiteral("SF1");
const QString kNotValid = QStringLiteral("SF2");
const QString kCannotSave = QStringLiteral("SF3");
const QString kEmpty = QStringLiteral("SF9");
const QString kCannotRead = QStringLiteral("SF10");
const QString kIncomplete = QStringLiteral("SF11");
// The library's reasons why a signature file does not open, as it words them.
constexpr const char* kDecryptionErrorKeys[] = {"SF4", "SF5", "SF6", "SF7", "SF8"};

// Every outcome text of the library's decryption holds one of these, and no
// ink text holds any.
bool IsDecryptionError(const QString& result)
{
    return result.contains(QLatin1String("he key")) || result.contains(QLatin1String("the data")) ||
           result.contains(QLatin1String("is not"));
}

// The key of a reason the library gave, empty for one it has not given
// before (shown then in its own words).
QString DecryptionErrorKey(const QString& result)
{
    for (const char* key : kDecryptionErrorKeys)
        if (result == quorvix::BuiltInMessage(QLatin1String(key))) return QLatin1String(key);
    return {};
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
        quorvix::QuorvixMessageBox(this, GetLangString(kCannotEncrypt), win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    CBrowseDialog dlg(false, "vrk", nullptr, quorvix::OFN_HIDEREADONLY, kSignatureFilter, this);
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    // The user must not think the signature kept when it is not on disk.
    if (!quorvix::WriteSignatureFile(dlg.GetPathName(), *record))
        quorvix::QuorvixMessageBox(this, GetLangString(kCannotSave), win::MB_OK | win::MB_ICONWARNING);
}

void CChildView::OnLoadSignatureFromFile()
{
    CBrowseDialog dlg(true, "vrk", nullptr, quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, kSignatureFilter,
                      this);
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    if (!m_tools.IsShown(ToolWindow::Signature)) return;

    const quorvix::SignatureFileContent content = quorvix::ReadSignatureFile(dlg.GetPathName());
    using Status = quorvix::SignatureFileContent::Status;
    // What is wrong with the file is said of the file: a key is blamed only
    // for a record it could have opened.
    QString wrong;
    switch (content.m_status) {
        case Status::Unreadable:
            wrong = kCannotRead;
            break;
        case Status::Empty:
            wrong = kEmpty;
            break;
        case Status::NotValid:
            wrong = kNotValid;
            break;
        case Status::Incomplete:
            wrong = kIncomplete;
            break;
        case Status::Record:
            break;
    }
    if (!wrong.isEmpty()) {
        quorvix::QuorvixMessageBox(this, GetLangString(wrong), win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    const SigningText result = m_document.SigningLibrary().DecryptSignatureFile(
        QString::fromUtf8(content.m_record.data(), qsizetype(content.m_record.size())), GetKeyFilePath());
    if (!result || result->isNull()) return;
    if (IsDecryptionError(*result)) {
        const QString key = DecryptionErrorKey(*result);
        quorvix::QuorvixMessageBox(this, key.isEmpty() ? *result : GetLangString(key),
                                   win::MB_OK | win::MB_ICONWARNING);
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
