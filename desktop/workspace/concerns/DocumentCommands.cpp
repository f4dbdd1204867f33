#include "DocumentCommands.h"

#include "BrowseDialog.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"
#include "PageDocument.h"
#include "ProtectionCommands.h"
#include "QuorvixDocument.h"
#include "SettingsStore.h"
#include "ToolController.h"
#include "ViewHost.h"

#include <QFileInfo>

#include <string_view>

namespace {

using namespace std::string_view_literals;

const QString kSavePathSetting = QStringLiteral("SavePath");

// Filters in the platform's form: description, pattern, each ended by a zero.
constexpr std::string_view kOpenFilter = "Portable Document Format files (*.pdf)\0*.pdf\0\0"sv;
constexpr std::string_view kSaveFilter = "Portable Document Format (*.pdf)\0*.pdf\0\0"sv;

// The message that tells why a file named as a document did not open.
QString OpenRefusalKey(quorvix::OutsideFileError error)
{
    switch (error) {
        case quorvix::OutsideFileError::None:
            break;
        case quorvix::OutsideFileError::Missing:
            return QStringLiteral("OR1");
        case quorvix::OutsideFileError::Unreadable:
            return QStringLiteral("OR2");
        case quorvix::OutsideFileError::NotRegular:
            return QStringLiteral("OR3");
        case quorvix::OutsideFileError::TooLarge:
            return QStringLiteral("OR4");
        case quorvix::OutsideFileError::NotPdf:
            return QStringLiteral("OR5");
        case quorvix::OutsideFileError::PasswordNeeded:
            return QStringLiteral("OR6");
        case quorvix::OutsideFileError::Damaged:
            return QStringLiteral("OR7");
        case quorvix::OutsideFileError::NoPage:
            return QStringLiteral("OR8");
    }
    return {};
}

}  // namespace

CDocumentCommands::CDocumentCommands(const ConcernParts& parts, CProtectionCommands& protection)
    : CConcernTarget(parts), m_protection(protection)
{
    SetCommandMap<CDocumentCommands>(this, CommandMap());
}

std::span<const CmdMapEntry<CDocumentCommands>> CDocumentCommands::CommandMap()
{
    static const CmdMapEntry<CDocumentCommands> kMap[] = {
        ON_COMMAND(ID_FILE_OPEN, &CDocumentCommands::OnFileOpen),
        ON_COMMAND(ID_FILE_SAVE_AS_PDF, &CDocumentCommands::OnFileSaveAsPdf),
        ON_UPDATE_COMMAND_UI<CDocumentCommands>(ID_FILE_SAVE_AS_PDF, &CDocumentCommands::OnUpdateDocumentCommand),
        ON_COMMAND(ID_EDIT_UNDO, &CDocumentCommands::OnEditUndo),
        ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CDocumentCommands::OnUpdateEditUndo),
        ON_COMMAND(ID_EDIT_REDO, &CDocumentCommands::OnEditRedo),
        ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, &CDocumentCommands::OnUpdateEditRedo),
    };
    return kMap;
}

void CDocumentCommands::ShowOpenRefusal(const QString& path)
{
    // Named, since the document before stays on screen: the user must know
    // this one did not open.
    const QString key = OpenRefusalKey(Document().GetOpenError());
    if (key.isEmpty()) return;
    Box(quorvix::FillIn(Text(key), QFileInfo(path).fileName(), pageview::PageDocument::kMaxFileBytes >> 20),
        win::MB_OK | win::MB_ICONWARNING);
}

// ------------------------------------------------------------------ opening

bool CDocumentCommands::SaveModifiedBeforeOpening()
{
    const bool asked = View().HasUnsavedWork();
    if (IViewHost* host = Host()) {
        if (!host->SaveModified()) return false;
    } else if (!View().SaveModified(&Window(), Text(QStringLiteral("MD1")))) {
        return false;
    }
    // Answered: the work was saved or let go, whether or not the next
    // document then opens.
    if (asked) Pages().LeaveDocument();
    return true;
}

void CDocumentCommands::OnFileOpen()
{
    // A Pen or Eraser still waiting for 100 % must not open ink over the
    // next document.
    Pages().StopToolWaits();
    CBrowseDialog dlg(true, "pdf", nullptr, quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, kOpenFilter,
                      &Window());
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    // The next document replaces the working copy and its history: edits
    // not yet saved are asked about first, as closing does.
    if (!SaveModifiedBeforeOpening()) return;
    // A file that cannot be opened leaves the current document on screen.
    if (!Document().Open(dlg.GetPathName(), CQuorvixDocument::OpeningCopy::AfterShowing)) {
        ShowOpenRefusal(dlg.GetPathName());
        return;
    }
    ShowOpenedDocument();
    Pages().LeaveDocument();
    // A new document starts in the hand tool; no window is left to ask about.
    View().OnCmdMsg(ID_TOOL_HAND);
}

bool CDocumentCommands::ShowOpenedDocument()
{
    // The document was read once already, to check it could be shown: a
    // second reading would cost as much again on a large document. Shown
    // from that reading, it needs its working copy only once it is on
    // screen.
    if (std::shared_ptr<pageview::PageDocument> opened = Document().TakeOpenedDocument()) {
        m_bOpeningToFinish = Document().IsOpeningWaiting();
        return Pages().ShowReading(Document().GetWorkingCopyName(), std::move(opened));
    }
    m_bOpeningToFinish = false;
    return Pages().ShowFile(Document().GetWorkingCopy());
}

void CDocumentCommands::FinishOpening()
{
    m_bOpeningToFinish = false;
    if (Document().FinishOpening()) {
        // From now on the view reads the working copy, which edits and
        // signatures are made on, not the file outside, which someone may
        // still write; what is shown stays on screen meanwhile.
        Pages().ReadFileAgain();
        return;
    }
    // The document on screen could not be copied to work on: it goes, and
    // the user learns why as for a file that cannot be opened.
    Pages().ShowReading(Document().GetWorkingCopyName(), nullptr);
    ShowOpenRefusal(Document().GetOriginalPath());
}

void CDocumentCommands::OpenDocument(const QString& path)
{
    Pages().StopToolWaits();
    if (!SaveModifiedBeforeOpening()) return;
    // The named file is only read.
    if (!Document().OpenByName(path, CQuorvixDocument::OpeningCopy::AfterShowing)) {
        ShowOpenRefusal(path);
        return;
    }
    ShowOpenedDocument();
    Pages().LeaveDocument();
}

// ------------------------------------------------------------------- saving

void CDocumentCommands::OnFileSaveAsPdf()
{
    // The folder of the last save while it exists, else the chooser's own
    // start; the name proposed is the document's.
    const QString folder = quorvix::CSettingsStore::ReadString(kSavePathSetting, QString());
    const QByteArray name = QFileInfo(Document().GetOriginalPath()).fileName().toUtf8();
    CBrowseDialog dlg(false, ".pdf", name.isEmpty() ? nullptr : name.constData(),
                      quorvix::OFN_HIDEREADONLY | quorvix::OFN_OVERWRITEPROMPT, kSaveFilter, &Window());
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    // A signature or picture over its box, shown or hidden, is in the file
    // only once written: the user says which, as at the end of the program;
    // Cancel saves nothing.
    if (!Tools().SettleBeforeDocumentCommand()) return;

    // A failed save leaves the document modified, so closing still asks.
    if (SaveDocumentAs(dlg.GetPathName()) == SaveResult::Saved) {
        quorvix::CSettingsStore::WriteString(kSavePathSetting, dlg.GetFolder());
        Document().SetModified(false);
    }
    Pages().RedisplayDocument();
}

bool CDocumentCommands::SaveOnClose()
{
    const QByteArray original = Document().GetOriginalPath().toUtf8();
    // Any name will do; one that exists is replaced only once the user
    // said so.
    CBrowseDialog dlg(false, ".pdf", original.isEmpty() ? nullptr : original.constData(),
                      quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_OVERWRITEPROMPT, kSaveFilter, &Window());
    if (dlg.DoModal() != quorvix::kBrowseOk) return false;
    // The program or the document is about to go, and what the tool windows
    // hold with it: the user said to save the work. What cannot be written
    // keeps everything where it was.
    if (!Tools().WritePending()) return false;
    // Closing after a failed save would throw the edits away.
    return SaveDocumentAs(dlg.GetPathName()) != SaveResult::Failed;
}

CDocumentCommands::SaveResult CDocumentCommands::SaveDocumentAs(const QString& path)
{
    Tools().Apply(ToolWindow::Ink);
    Tools().Apply(ToolWindow::Text);
    // Nothing is saved unprotected that the user asked to save protected.
    if (!m_protection.OfferProtection()) return SaveResult::Failed;

    if (!Document().HasWorkingCopy()) return SaveResult::NoWorkingCopy;
    if (Document().SaveWorkingCopyAs(path)) return SaveResult::Saved;
    // The edits are not on disk: the user must know.
    Box(quorvix::FillIn(Text(QStringLiteral("VD25")), path), win::MB_OK | win::MB_ICONERROR);
    return SaveResult::Failed;
}

// ------------------------------------------------------------ undo and redo

void CDocumentCommands::OnEditUndo()
{
    if (!Document().Undo()) return;
    // Ink kept on screen for an edit may be the one undone.
    Pages().RedisplayHistory();
}

void CDocumentCommands::OnEditRedo()
{
    if (!Document().Redo()) return;
    Pages().RedisplayHistory();
}

void CDocumentCommands::OnUpdateEditUndo(CCmdUI& cmdUI)
{
    cmdUI.Enable(Document().History().CanUndo());
}

void CDocumentCommands::OnUpdateEditRedo(CCmdUI& cmdUI)
{
    cmdUI.Enable(Document().History().CanRedo());
}
