// The document the view shows: opening it into the working copy, saving the
// working copy, undo and redo; the document itself keeps the files, the
// history, the signing library and the flags.
#include "ChildView.h"

#include "BrowseDialog.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"
#include "PageDocument.h"
#include "SettingsStore.h"
#include "ViewHost.h"

#include <QFileInfo>

#include <string_view>

namespace {

using namespace std::string_view_literals;

constexpr CmdMapEntry<CChildView> kDocumentMap[] = {
    ON_COMMAND(ID_FILE_OPEN, &CChildView::OnFileOpen),
    ON_COMMAND(ID_FILE_SAVE_AS_PDF, &CChildView::OnFileSaveAsPdf),
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS_PDF, &CChildView::OnUpdateDocumentCommand),
    ON_COMMAND(ID_EDIT_UNDO, &CChildView::OnEditUndo),
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CChildView::OnUpdateEditUndo),
    ON_COMMAND(ID_EDIT_REDO, &CChildView::OnEditRedo),
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, &CChildView::OnUpdateEditRedo),
};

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

std::span<const CmdMapEntry<CChildView>> CChildView::DocumentCommandMap()
{
    return kDocumentMap;
}

// ------------------------------------------------------------- the document

int CChildView::ShowDocumentMessage(const QString& key, unsigned flags)
{
    return quorvix::QuorvixMessageBox(this, GetLangString(key), flags);
}

void CChildView::ShowLibraryWarning(const QString& text)
{
    quorvix::QuorvixMessageBox(this, text, win::MB_OK | win::MB_ICONWARNING);
}

void CChildView::ShowOpenRefusal(const QString& path)
{
    // Named, since the document before stays on screen: the user must know
    // this one did not open.
    const QString key = OpenRefusalKey(m_document.GetOpenError());
    if (key.isEmpty()) return;
    const QString text =
        quorvix::FillIn(GetLangString(key), QFileInfo(path).fileName(), pageview::PageDocument::kMaxFileBytes >> 20);
    quorvix::QuorvixMessageBox(this, text, win::MB_OK | win::MB_ICONWARNING);
}

QString CChildView::GetKeyFilePath() const
{
    const IViewHost* host = GetViewHost();
    return host ? host->GetKeyFilePath() : QString();
}

// ------------------------------------------------------------------ opening

bool CChildView::SaveModifiedBeforeOpening()
{
    const bool asked = HasUnsavedWork();
    if (IViewHost* host = GetViewHost()) {
        if (!host->SaveModified()) return false;
    } else if (!SaveModified(this, GetLangString(QStringLiteral("MD1")))) {
        return false;
    }
    // Answered: the work was saved or let go, whether or not the next
    // document then opens.
    if (asked) CloseToolWindowsOfDocument();
    return true;
}

void CChildView::OnFileOpen()
{
    // A Pen or Eraser still waiting for 100 % must not open ink over the
    // next document.
    StopInkRetryTimers();
    CBrowseDialog dlg(true, "pdf", nullptr, quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, kOpenFilter, this);
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    // The next document replaces the working copy and its history: edits
    // not yet saved are asked about first, as closing does.
    if (!SaveModifiedBeforeOpening()) return;
    // A file that cannot be opened leaves the current document on screen.
    if (!m_document.Open(dlg.GetPathName(), CQuorvixDocument::OpeningCopy::AfterShowing)) {
        ShowOpenRefusal(dlg.GetPathName());
        return;
    }
    ShowOpenedDocument();
    CloseToolWindowsOfDocument();
    // A new document starts in the hand tool; no window is left to ask about.
    SetViewTool(TOOL_HAND);
}

bool CChildView::ShowOpenedDocument()
{
    // The document was read once already, to check it could be shown: a
    // second reading would cost as much again on a large document. Shown
    // from that reading, it needs its working copy only once it is on
    // screen.
    if (std::shared_ptr<pageview::PageDocument> opened = m_document.TakeOpenedDocument()) {
        m_bOpeningToFinish = m_document.IsOpeningWaiting();
        return LoadFile(m_document.GetWorkingCopyName(), std::move(opened));
    }
    m_bOpeningToFinish = false;
    return LoadFile(m_document.GetWorkingCopy());
}

void CChildView::FinishOpening()
{
    m_bOpeningToFinish = false;
    if (m_document.FinishOpening()) {
        // From now on the view reads the working copy, which edits and
        // signatures are made on, not the file outside, which someone may
        // still write; what is shown stays on screen meanwhile.
        Redisplay(kNoPage);
        return;
    }
    // The document on screen could not be copied to work on: it goes, and
    // the user learns why as for a file that cannot be opened.
    LoadFile(m_document.GetWorkingCopyName(), nullptr);
    ShowOpenRefusal(m_document.GetOriginalPath());
}

void CChildView::OpenDocument(const QString& path)
{
    StopInkRetryTimers();
    if (!SaveModifiedBeforeOpening()) return;
    // The named file is only read.
    if (!m_document.OpenByName(path, CQuorvixDocument::OpeningCopy::AfterShowing)) {
        ShowOpenRefusal(path);
        return;
    }
    ShowOpenedDocument();
    CloseToolWindowsOfDocument();
}

// ------------------------------------------------------------------- saving

void CChildView::OnFileSaveAsPdf()
{
    // The folder of the last save while it exists, else the chooser's own
    // start; the name proposed is the document's.
    const QString folder = quorvix::CSettingsStore::ReadString(kSavePathSetting, QString());
    const QByteArray name = QFileInfo(m_document.GetOriginalPath()).fileName().toUtf8();
    CBrowseDialog dlg(false, ".pdf", name.isEmpty() ? nullptr : name.constData(),
                      quorvix::OFN_HIDEREADONLY | quorvix::OFN_OVERWRITEPROMPT, kSaveFilter, this);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != quorvix::kBrowseOk) return;

    // A failed save leaves the document modified, so closing still asks.
    if (SaveDocumentAs(dlg.GetPathName()) == SaveResult::Saved) {
        quorvix::CSettingsStore::WriteString(kSavePathSetting, dlg.GetFolder());
        m_document.SetModified(false);
    }
    Redisplay();
}

bool CChildView::SaveOnClose()
{
    const QByteArray original = m_document.GetOriginalPath().toUtf8();
    // Any name will do; one that exists is replaced only once the user
    // said so.
    CBrowseDialog dlg(false, ".pdf", original.isEmpty() ? nullptr : original.constData(),
                      quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_OVERWRITEPROMPT, kSaveFilter, this);
    if (dlg.DoModal() != quorvix::kBrowseOk) return false;
    // The program or the document is about to go, and what the tool windows
    // hold with it: the user said to save the work. What cannot be written
    // keeps everything where it was.
    if (!m_tools.WritePending()) return false;
    // Closing after a failed save would throw the edits away.
    return SaveDocumentAs(dlg.GetPathName()) != SaveResult::Failed;
}

CChildView::SaveResult CChildView::SaveDocumentAs(const QString& path)
{
    ApplyInk();
    ApplyText();
    // Nothing is saved unprotected that the user asked to save protected.
    if (!OfferProtection()) return SaveResult::Failed;

    if (!m_document.HasWorkingCopy()) return SaveResult::NoWorkingCopy;
    if (m_document.SaveWorkingCopyAs(path)) return SaveResult::Saved;
    // The edits are not on disk: the user must know.
    quorvix::QuorvixMessageBox(this, quorvix::FillIn(GetLangString("VD25"), path), win::MB_OK | win::MB_ICONERROR);
    return SaveResult::Failed;
}

void CChildView::DeleteOutputCopy()
{
    m_document.DeleteOutputCopy();
}

// ------------------------------------------------------------ undo and redo

void CChildView::OnEditUndo()
{
    if (!m_document.Undo()) return;
    // Ink kept on screen for an edit may be the one undone.
    DropAppliedInk();
    Redisplay();
}

void CChildView::OnEditRedo()
{
    if (!m_document.Redo()) return;
    DropAppliedInk();
    Redisplay();
}

void CChildView::OnUpdateEditUndo(CCmdUI& cmdUI)
{
    cmdUI.Enable(m_document.History().CanUndo());
}

void CChildView::OnUpdateEditRedo(CCmdUI& cmdUI)
{
    cmdUI.Enable(m_document.History().CanRedo());
}
