// The document the view shows: opening it into the working copy, saving the
// working copy, undo and redo; the document itself keeps the files, the
// history, the signing library and the flags.
#include "ChildView.h"

#include "BrowseDialog.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "Modal.h"
#include "PageDocument.h"
#include "SettingsStore.h"
#include "SignaturePreview.h"

#include <QFileInfo>
#include <QStandardPaths>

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

// Why a file named as a document is no document at all: a FIFO or device
// under a PDF's name, or more than the page view can hold. Empty for a file
// that merely cannot be read, which leaves the view as it is without a word.
QString OpenRefusal(const QString& path, quorvix::OutsideFileError error)
{
    const QString name = QFileInfo(path).fileName();
    switch (error) {
        case quorvix::OutsideFileError::NotRegular:
            return QStringLiteral("\"%1\" cannot be opened: it is not a document file.").arg(name);
        case quorvix::OutsideFileError::TooLarge:
            return QStringLiteral("\"%1\" cannot be opened: it is larger than the %2 MB a document may have.")
                .arg(name)
                .arg(pageview::PageDocument::kMaxFileBytes >> 20);
        case quorvix::OutsideFileError::None:
        case quorvix::OutsideFileError::Unreadable:
            break;
    }
    return QString();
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

void CChildView::ShowOpenRefusal(const QString& path)
{
    const QString text = OpenRefusal(path, m_document.GetOpenError());
    if (!text.isEmpty()) quorvix::QuorvixMessageBox(this, text, win::MB_OK | win::MB_ICONWARNING);
}

QString CChildView::GetKeyFilePath() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetKeyFilePath() : QString();
}

// ------------------------------------------------------------------ opening

void CChildView::OnFileOpen()
{
    // A Pen or Eraser still waiting for 100 % must not open ink over the
    // next document.
    StopInkRetryTimers();
    CBrowseDialog dlg(true, "pdf", nullptr, quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, kOpenFilter, this);
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    // A file that cannot be copied leaves the current document on screen.
    if (!m_document.Open(dlg.GetPathName())) {
        ShowOpenRefusal(dlg.GetPathName());
        return;
    }
    LoadFile(m_document.GetWorkingCopy());
    m_nToolMode = TOOL_HAND;
    OnSetCursor();
}

void CChildView::OpenDocument(const QString& path)
{
    StopInkRetryTimers();
    // The named file is only read.
    if (!m_document.OpenByName(path)) {
        ShowOpenRefusal(path);
        return;
    }
    LoadFile(m_document.GetWorkingCopy());
    if (m_pSignatureOverlay) m_pSignatureOverlay->hide();
}

// ------------------------------------------------------------------- saving

void CChildView::OnFileSaveAsPdf()
{
    QString folder = quorvix::CSettingsStore::ReadString(kSavePathSetting, QString());
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    CBrowseDialog dlg(false, ".pdf", nullptr, quorvix::OFN_HIDEREADONLY, kSaveFilter, this);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != quorvix::kBrowseOk) return;

    ApplyInk();
    ApplyText();
    OfferProtection();

    if (m_document.HasWorkingCopy()) {
        if (m_document.SaveWorkingCopyAs(dlg.GetPathName())) {
            quorvix::CSettingsStore::WriteString(kSavePathSetting, dlg.GetFolder());
            m_document.SetModified(false);
        } else {
            // The edits are not on disk: the user must know, and the
            // document stays modified so closing still asks.
            quorvix::QuorvixMessageBox(this, GetLangString("VD25").replace("%s", dlg.GetPathName()),
                                       win::MB_OK | win::MB_ICONERROR);
        }
    }
    Redisplay();
}

bool CChildView::SaveOnClose()
{
    const QByteArray original = m_document.GetOriginalPath().toUtf8();
    CBrowseDialog dlg(false, ".pdf", original.isEmpty() ? nullptr : original.constData(),
                      quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, kSaveFilter, this);
    if (dlg.DoModal() != quorvix::kBrowseOk) return false;

    ApplyInk();
    ApplyText();
    OfferProtection();

    if (m_document.HasWorkingCopy() && !m_document.SaveWorkingCopyAs(dlg.GetPathName())) {
        // Closing now would throw the edits away.
        quorvix::QuorvixMessageBox(this, GetLangString("VD25").replace("%s", dlg.GetPathName()),
                                   win::MB_OK | win::MB_ICONERROR);
        return false;
    }
    return true;
}

void CChildView::DeleteOutputCopy()
{
    m_document.DeleteOutputCopy();
}

// ------------------------------------------------------------ undo and redo

void CChildView::OnEditUndo()
{
    if (m_document.Undo()) Redisplay();
}

void CChildView::OnEditRedo()
{
    if (m_document.Redo()) Redisplay();
}

void CChildView::OnUpdateEditUndo(CCmdUI& cmdUI)
{
    cmdUI.Enable(m_document.CanUndo());
}

void CChildView::OnUpdateEditRedo(CCmdUI& cmdUI)
{
    cmdUI.Enable(m_document.CanRedo());
}
