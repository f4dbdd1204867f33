// The document the view shows: opening it into the working copy, saving the
// working copy, undo and redo through the history, and the signing library
// every edit goes through.
#include "ChildView.h"

#include "BrowseDialog.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "Modal.h"
#include "SettingsStore.h"
#include "SignaturePreview.h"
#include "VarnodocLibrary.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <string_view>

namespace {

using namespace std::string_view_literals;

constexpr CmdMapEntry<CChildView> kDocumentMap[] = {
    ON_COMMAND(ID_FILE_OPEN, &CChildView::OnFileOpen),
    ON_COMMAND(ID_FILE_SAVE_AS_PDF, &CChildView::OnFileSaveAsPdf),
    ON_COMMAND(ID_EDIT_UNDO, &CChildView::OnEditUndo),
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CChildView::OnUpdateEditUndo),
    ON_COMMAND(ID_EDIT_REDO, &CChildView::OnEditRedo),
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, &CChildView::OnUpdateEditRedo),
};

const QString kSavePathSetting = QStringLiteral("SavePath");

// Filters in the platform's form: description, pattern, each ended by a zero.
constexpr std::string_view kOpenFilter = "Portable Document Format files (*.pdf)\0*.pdf\0\0"sv;
constexpr std::string_view kSaveFilter = "Portable Document Format (*.pdf)\0*.pdf\0\0"sv;

}  // namespace

std::span<const CmdMapEntry<CChildView>> CChildView::DocumentCommandMap()
{
    return kDocumentMap;
}

// ------------------------------------------------------ the signing library

CSigningLibrary& CChildView::SigningLibrary()
{
    if (!m_pSigningLibrary) m_pSigningLibrary = std::make_unique<CVarnodocLibrary>();
    return *m_pSigningLibrary;
}

void CChildView::SetSigningLibrary(std::unique_ptr<CSigningLibrary> library)
{
    m_pSigningLibrary = std::move(library);
}

bool CChildView::LoadSigningLibrary()
{
    return SigningLibrary().LoadSigningLibrary();
}

QString CChildView::GetKeyFilePath() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetKeyFilePath() : QString();
}

CDocumentFiles::EditResult CChildView::RunEditCycle(const CDocumentFiles::EditCall& call)
{
    return m_files.RunEdit(call);
}

void CChildView::RecordEdit()
{
    m_history.Push(m_strWorkingCopy);
    m_bModified = true;
    Redisplay();
}

// ------------------------------------------------------------------ opening

void CChildView::OnFileOpen()
{
    // A Pen or Eraser still waiting for 100 % must not open ink over the
    // next document.
    StopInkRetryTimers();
    CBrowseDialog dlg(true, "pdf", nullptr, quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, kOpenFilter, this);
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    // The new document replaces the working copy only once it has been
    // copied whole; until then the current one stays on screen.
    if (!m_files.ReplaceWorkingCopy(dlg.GetPathName())) return;
    m_strOriginalPath = dlg.GetPathName();
    LoadFile(m_strWorkingCopy);
    m_nToolMode = TOOL_HAND;
    OnSetCursor();
    m_bTextExtracted = false;
    m_bModified = false;
    m_bSigned = false;
    m_bProtected = false;
    // A new document starts a new history: Undo must never bring another
    // document's content back under this one's name.
    m_history.Clear();
    m_history.Push(m_strWorkingCopy);
}

void CChildView::OpenDocument(const QString& path)
{
    StopInkRetryTimers();
    // The named file is only read.
    if (!m_files.ReplaceWorkingCopy(path)) return;
    m_strOriginalPath = path;
    LoadFile(m_strWorkingCopy);
    m_history.Clear();
    m_history.Push(m_strWorkingCopy);
    if (m_pSignatureOverlay) m_pSignatureOverlay->hide();
    m_bTextExtracted = false;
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

    if (m_files.HasWorkingCopy()) {
        if (m_files.SaveWorkingCopyAs(dlg.GetPathName())) {
            quorvix::CSettingsStore::WriteString(kSavePathSetting, dlg.GetFolder());
            m_bModified = false;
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
    const QByteArray original = m_strOriginalPath.toUtf8();
    CBrowseDialog dlg(false, ".pdf", original.isEmpty() ? nullptr : original.constData(),
                      quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, kSaveFilter, this);
    if (dlg.DoModal() != quorvix::kBrowseOk) return false;

    ApplyInk();
    ApplyText();
    OfferProtection();

    if (m_files.HasWorkingCopy() && !m_files.SaveWorkingCopyAs(dlg.GetPathName())) {
        // Closing now would throw the edits away.
        quorvix::QuorvixMessageBox(this, GetLangString("VD25").replace("%s", dlg.GetPathName()),
                                   win::MB_OK | win::MB_ICONERROR);
        return false;
    }
    return true;
}

void CChildView::DeleteOutputCopy()
{
    m_files.DeleteOutputCopy();
}

// ------------------------------------------------------------ undo and redo

void CChildView::OnEditUndo()
{
    if (!m_history.CanUndo()) return;
    // The cursor moves only once the snapshot is back in the working copy.
    if (!m_files.ReplaceWorkingCopy(m_history.PeekUndo())) return;
    m_history.Undo();
    Redisplay();
}

void CChildView::OnEditRedo()
{
    if (!m_history.CanRedo()) return;
    if (!m_files.ReplaceWorkingCopy(m_history.PeekRedo())) return;
    m_history.Redo();
    Redisplay();
}

void CChildView::OnUpdateEditUndo(CCmdUI& cmdUI)
{
    cmdUI.Enable(m_history.CanUndo());
}

void CChildView::OnUpdateEditRedo(CCmdUI& cmdUI)
{
    cmdUI.Enable(m_history.CanRedo());
}
