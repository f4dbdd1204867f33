// Signature files: the signature window's strokes sealed by the signing
// library into a file, and loaded back into the window of any document.
#include "SignatureFileCommands.h"

#include "BrowseDialog.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"
#include "QuorvixDocument.h"
#include "SignatureFile.h"
#include "SignaturePreview.h"
#include "ToolController.h"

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
// The text of a reason the library gave why a signature file does not
// open; empty when it opened or gave nothing.
QString DecryptionErrorKey(SignatureFileOutcome outcome)
{
    switch (outcome) {
        case SignatureFileOutcome::Opened:
        case SignatureFileOutcome::Failed:
            return {};
        case SignatureFileOutcome::CannotLoadKey:
            return QStringLiteral("SF4");
        case SignatureFileOutcome::KeyNotPrivate:
            return QStringLiteral("SF5");
        case SignatureFileOutcome::KeyNotValid:
            return QStringLiteral("SF6");
        case SignatureFileOutcome::CannotDecrypt:
            return QStringLiteral("SF7");
        case SignatureFileOutcome::ChecksumNotValid:
            return QStringLiteral("SF8");
    }
    return {};
}

}  // namespace

CSignatureFileCommands::CSignatureFileCommands(const ConcernParts& parts) : CConcernTarget(parts)
{
    SetCommandMap<CSignatureFileCommands>(this, CommandMap());
}

std::span<const CmdMapEntry<CSignatureFileCommands>> CSignatureFileCommands::CommandMap()
{
    static constexpr CmdMapEntry<CSignatureFileCommands> kMap[] = {
        ON_COMMAND(ID_CAPTURE_SIGNATURE_TO_FILE, &CSignatureFileCommands::OnCaptureSignatureToFile),
        ON_UPDATE_COMMAND_UI(ID_CAPTURE_SIGNATURE_TO_FILE, &CSignatureFileCommands::OnUpdateCaptureSignatureToFile),
        ON_COMMAND(ID_LOAD_SIGNATURE_FROM_FILE, &CSignatureFileCommands::OnLoadSignatureFromFile),
        ON_UPDATE_COMMAND_UI(ID_LOAD_SIGNATURE_FROM_FILE, &CSignatureFileCommands::OnUpdateLoadSignatureFromFile),
    };
    return kMap;
}

void CSignatureFileCommands::OnCaptureSignatureToFile()
{
    if (!Tools().Signature()) return;
    // Window pixels, so the signature comes back at the size it was written.
    const QString inkText = Tools().Signature()->GetRawInkText();
    if (inkText.isEmpty()) return;
    const QString keyFile = KeyFilePath();
    const SigningText record = Document().SigningLibrary().EncryptSignatureFile(inkText, keyFile);
    if (!record) return;  // no library or no export: nothing to say
    // Without a key file the library seals with its demonstration key, which
    // anyone can open and which no signature file is ever loaded with.
    if (keyFile.isEmpty() || record->isEmpty()) {
        Message(kCannotEncrypt, win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    // An existing file, even the open document's own, is replaced only after
    // the question every save chooser asks.
    CBrowseDialog dlg(false, "vrk", nullptr, quorvix::OFN_HIDEREADONLY | quorvix::OFN_OVERWRITEPROMPT, kSignatureFilter,
                      &Window());
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    // The user must not think the signature kept when it is not on disk.
    if (!quorvix::WriteSignatureFile(dlg.GetPathName(), *record))
        Message(kCannotSave, win::MB_OK | win::MB_ICONWARNING);
}

void CSignatureFileCommands::OnLoadSignatureFromFile()
{
    CBrowseDialog dlg(true, "vrk", nullptr, quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, kSignatureFilter,
                      &Window());
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    if (!Tools().IsShown(ToolWindow::Signature)) return;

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
        Message(wrong, win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    const std::optional<OpenedSignatureFile> opened = Document().SigningLibrary().OpenSignatureFile(
        QString::fromUtf8(content.m_record.data(), qsizetype(content.m_record.size())), KeyFilePath());
    if (!opened || opened->outcome == SignatureFileOutcome::Failed) return;
    if (opened->outcome != SignatureFileOutcome::Opened) {
        Message(DecryptionErrorKey(opened->outcome), win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    // An empty text leaves the window's strokes as they are.
    Tools().Signature()->ParseDeviceText(opened->inkText);
}

void CSignatureFileCommands::OnUpdateCaptureSignatureToFile(CCmdUI& cmdUI)
{
    cmdUI.Enable(Tools().IsShown(ToolWindow::Signature) && !Tools().Signature()->GetRawInkText().isEmpty());
}

void CSignatureFileCommands::OnUpdateLoadSignatureFromFile(CCmdUI& cmdUI)
{
    cmdUI.Enable(Tools().IsShown(ToolWindow::Signature));
}
