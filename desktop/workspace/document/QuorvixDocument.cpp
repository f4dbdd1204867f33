#include "QuorvixDocument.h"

#include "FileReplace.h"
#include "HandOverCopy.h"
#include "MessageBoxCodes.h"
#include "PageDocument.h"
#include "ReadAhead.h"
#include "VarnodocLibrary.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// What an edit of each kind records besides the snapshot and the modified
// flag of an applied edit.
struct EditRules {
    bool m_bSnapshotWhenSkipped;  // the picture's road keeps its snapshot without its export
    bool m_bSigns;                // the document counts as signed
    bool m_bStalesText;           // the Select tool must extract the page text again
};

EditRules RulesOf(EditKind kind)
{
    switch (kind) {
        case EditKind::Ink:
            return {false, false, false};
        case EditKind::Text:
            return {false, false, true};
        case EditKind::Picture:
            return {true, false, false};
        case EditKind::Signature:
            return {false, true, false};
    }
    return {false, false, false};
}

EditOutcome OutcomeOf(CDocumentFiles::EditResult result)
{
    switch (result) {
        case CDocumentFiles::EditResult::Skipped:
            return EditOutcome::Skipped;
        case CDocumentFiles::EditResult::Failed:
            return EditOutcome::Failed;
        case CDocumentFiles::EditResult::Applied:
            return EditOutcome::Applied;
    }
    return EditOutcome::Failed;
}

quorvix::OutsideFileError CheckWithPageView(const QString& path, std::shared_ptr<pageview::PageDocument>& opened)
{
    std::unique_ptr<pageview::PageDocument> reading;
    const quorvix::OutsideFileError error = pageview::CheckDocumentFile(path, &reading);
    opened = std::move(reading);
    return error;
}

}  // namespace

const QString CQuorvixDocument::kProtectedMessage = QStringLiteral("VD23");
const QString CQuorvixDocument::kNotWrittenMessage = QStringLiteral("VD65");

CQuorvixDocument::CQuorvixDocument(IDocumentMessages& messages, const QString& folder)
    : m_messages(messages),
      m_check([this](const QString& path) { return CheckWithPageView(path, m_opened); }),
      m_files(QDateTime::currentDateTime(), folder),
      m_history(folder)
{
    m_files.SetOpeningFinished([this](bool copied) { OpeningFinished(copied); });
}

// ------------------------------------------------------------------ opening

bool CQuorvixDocument::Load(const QString& path, OpeningCopy copy, bool afresh)
{
    // The new document replaces the working copy only once it can be shown;
    // until then the current one stays.
    m_opened.reset();
    using quorvix::OutsideFileError;
    OutsideFileError fileError = OutsideFileError::None;
    OutsideFileError checked = OutsideFileError::None;
    bool begun = false;
    std::unique_ptr<quorvix::ReadAhead> ahead = m_bOwnCheck ? quorvix::TakeReadAhead(path) : nullptr;
    if (ahead) {
        // Read while the window was being built, by the same check.
        m_opened = std::move(ahead->document);
        m_files.BeginOpening(std::move(ahead->file), pageview::PageDocument::kMaxFileBytes);
        begun = true;
    } else {
        const auto check = [this, &checked](const QString& opened) {
            if (m_check) checked = m_check(opened);
            return checked == OutsideFileError::None;
        };
        begun = m_files.BeginOpening(path, pageview::PageDocument::kMaxFileBytes, &fileError, check);
    }
    m_openError = checked != OutsideFileError::None ? checked : fileError;
    // "Cannot be read" would send the user looking for a permission when
    // the name is what is wrong.
    if (m_openError == OutsideFileError::Unreadable && !QFileInfo::exists(path))
        m_openError = OutsideFileError::Missing;
    if (!begun) {
        m_opened.reset();
        if (m_openError == OutsideFileError::None) m_openError = OutsideFileError::Unreadable;
        return false;
    }
    // What a save over this document left beside it when a run ended in
    // the middle of it (the document read ahead at start as well).
    quorvix::RemoveAbandonedReplacements(QFile::encodeName(path).toStdString());
    m_bOpeningShown = copy == OpeningCopy::AfterShowing;
    m_bOpeningAfresh = afresh;
    // The history of the document before is of no use once another is on
    // screen; it must never be undone into the new one's working copy.
    if (m_bOpeningShown) m_history.Clear();
    if (!m_bOpeningShown && !m_files.FinishOpening()) {
        // Nothing of the new document stays; the current one is as it was.
        m_opened.reset();
        m_openError = quorvix::OutsideFileError::Unreadable;
        return false;
    }
    m_strOriginalPath = path;
    m_bTextExtracted = false;
    m_protection.reset();
    return true;
}

void CQuorvixDocument::OpeningFinished(bool copied)
{
    if (copied) {
        // A new document starts a new history: Undo must never bring another
        // document's content back under this one's name.
        m_history.Clear();
        // The document is as saved unless the flag said otherwise meanwhile
        // (File Open clears it when it begins, opening by name keeps it).
        const bool modified = IsModified();
        TakeNewVersion();
        if (!modified) m_savedVersion = m_nVersion;
        // Its first state is as opened, whenever its bytes arrive.
        m_history.Push(m_files.GetWorkingCopyName(), {m_bOpeningAfresh ? false : m_bSigned, std::nullopt, m_nVersion});
    } else if (m_bOpeningShown) {
        // The document on screen has no working copy: it cannot be worked
        // on, and the one before is no longer shown.
        m_history.Clear();
        m_files.DeleteWorkingCopy();
        m_openError = quorvix::OutsideFileError::Unreadable;
        m_protection.reset();
    }
}

bool CQuorvixDocument::FinishOpening()
{
    return m_files.FinishOpening();
}

bool CQuorvixDocument::Open(const QString& path, OpeningCopy copy)
{
    if (!Load(path, copy, true)) return false;
    // Not modified from here on, also while its bytes are on their way.
    m_savedVersion = m_nVersion;
    m_bSigned = false;
    return true;
}

bool CQuorvixDocument::OpenByName(const QString& path, OpeningCopy copy)
{
    return Load(path, copy, false);
}

// ----------------------------------------------------------------- hand-over

QString CQuorvixDocument::MakeHandOverCopy() const
{
    if (!m_files.HasWorkingCopy()) return {};
    // The copy is alone in its folder, so it can carry the name the user
    // knows the document by; it is a PDF document whatever that name says.
    QString name = QFileInfo(m_strOriginalPath).fileName();
    if (!name.isEmpty() && !name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) name += QStringLiteral(".pdf");
    return quorvix::MakeHandOverCopy(m_files.GetWorkingCopy(),
                                     m_strHandOverRoot.isEmpty() ? quorvix::DefaultHandOverRoot() : m_strHandOverRoot,
                                     name);
}

// ------------------------------------------------------------ undo and redo

bool CQuorvixDocument::Undo()
{
    m_files.SettleOpening();
    if (!m_history.CanUndo()) return false;
    // The cursor moves only once the snapshot is back in the working copy.
    if (!m_files.ReplaceWorkingCopy(m_history.PeekUndo())) return false;
    m_history.Undo();
    TakeSnapshotState();
    return true;
}

bool CQuorvixDocument::UndoToOldest()
{
    m_files.SettleOpening();
    if (!m_history.CanUndo()) return false;
    if (!m_files.ReplaceWorkingCopy(m_history.GetAt(0))) return false;
    while (m_history.CanUndo()) m_history.Undo();
    TakeSnapshotState();
    return true;
}

void CQuorvixDocument::TakeSnapshotState()
{
    const SnapshotState state = m_history.GetCurrentState();
    m_bSigned = state.m_bSigned;
    m_protection = state.m_protection;
    m_nVersion = state.m_nVersion;
}

void CQuorvixDocument::PushSnapshot()
{
    // A snapshot that cannot be taken leaves the working copy with a version
    // no snapshot holds: it stays modified until saved.
    m_history.Push(m_files.GetWorkingCopy(), {m_bSigned, m_protection, m_nVersion});
}

void CQuorvixDocument::SetModified(bool bModified)
{
    if (bModified)
        m_savedVersion.reset();
    else
        m_savedVersion = m_nVersion;
}

bool CQuorvixDocument::Redo()
{
    m_files.SettleOpening();
    if (!m_history.CanRedo()) return false;
    if (!m_files.ReplaceWorkingCopy(m_history.PeekRedo())) return false;
    m_history.Redo();
    TakeSnapshotState();
    return true;
}

// ------------------------------------------------------ the signing library

CSigningLibrary& CQuorvixDocument::SigningLibrary()
{
    if (!m_pSigningLibrary) SetSigningLibrary(std::make_unique<CVarnodocLibrary>());
    return *m_pSigningLibrary;
}

void CQuorvixDocument::SetSigningLibrary(std::unique_ptr<CSigningLibrary> library)
{
    m_pSigningLibrary = std::move(library);
    if (m_pSigningLibrary)
        m_pSigningLibrary->SetWarningSink([this](const QString& text) { m_messages.ShowLibraryWarning(text); });
}

bool CQuorvixDocument::LoadSigningLibrary()
{
    return SigningLibrary().LoadSigningLibrary();
}

// ------------------------------------------------------------ the edit path

bool CQuorvixDocument::PassProtectionGuard()
{
    const SigningInt isProtected = SigningLibrary().IsDocumentProtected(m_files.GetWorkingCopy());
    if (!isProtected || *isProtected == 0) return true;
    m_messages.ShowDocumentMessage(kProtectedMessage, win::MB_OK | win::MB_ICONINFORMATION);
    return false;
}

EditOutcome CQuorvixDocument::Apply(const DocumentEdit& edit)
{
    if (!LoadSigningLibrary()) return EditOutcome::NoLibrary;
    // The caller keeps what it wanted to apply, so it can go in once the
    // document is unprotected.
    if (!PassProtectionGuard()) return EditOutcome::Refused;
    if (edit.m_prepare) edit.m_prepare();

    CSigningLibrary& library = SigningLibrary();
    auto runWrite = [&](const EditWrite& write) {
        return m_files.RunEdit(
            [&](const QString& input, const QString& output) { return write(library, input, output); });
    };
    const EditOutcome outcome = OutcomeOf(runWrite(edit.m_write));
    if (outcome == EditOutcome::Applied && edit.m_writeMore)
        edit.m_writeMore(
            [&](const EditWrite& write) { return runWrite(write) == CDocumentFiles::EditResult::Applied; });

    const EditRules rules = RulesOf(edit.m_kind);
    if (outcome == EditOutcome::Applied) {
        // A rewrite carries no seal over.
        m_protection.reset();
        TakeNewVersion();
        if (rules.m_bSigns) m_bSigned = true;
        if (rules.m_bStalesText) m_bTextExtracted = false;
    }
    if (outcome == EditOutcome::Applied || (outcome == EditOutcome::Skipped && rules.m_bSnapshotWhenSkipped))
        PushSnapshot();
    // The library's own box, when it raised one, says what failed in its
    // terms (a full temporary folder reads as an error number); the user
    // must also learn in words that the edit is not in the document.
    if (outcome == EditOutcome::Failed)
        m_messages.ShowDocumentMessage(kNotWrittenMessage, win::MB_OK | win::MB_ICONWARNING);
    return outcome;
}

// --------------------------------------------------------------- protection

SigningInt CQuorvixDocument::IsWorkingCopyProtected()
{
    return SigningLibrary().IsDocumentProtected(m_files.GetWorkingCopy());
}

bool CQuorvixDocument::IsProtected()
{
    if (m_protection) return *m_protection;
    // A seal without a password leaves no mark the library looks for, so
    // only the working copy's own protection is asked about here.
    if (!m_files.HasWorkingCopy()) return false;
    const SigningInt isProtected = IsWorkingCopyProtected();
    return isProtected && *isProtected != 0;
}

EditOutcome CQuorvixDocument::Protect(const QString& password)
{
    if (!LoadSigningLibrary()) return EditOutcome::NoLibrary;
    CSigningLibrary& library = SigningLibrary();
    const EditOutcome outcome = OutcomeOf(m_files.RunProtection(
        [&](const QString& input, const QString& output) { return library.ProtectDocument(input, output, password); }));
    if (outcome == EditOutcome::Applied) {
        m_protection = true;
        TakeNewVersion();
        PushSnapshot();
    }
    return outcome;
}

EditOutcome CQuorvixDocument::Unprotect(const QString& password)
{
    if (!LoadSigningLibrary()) return EditOutcome::NoLibrary;
    CSigningLibrary& library = SigningLibrary();
    const EditOutcome outcome = OutcomeOf(m_files.RunEdit([&](const QString& input, const QString& output) {
        return library.RemoveDocumentProtection(input, output, password);
    }));
    if (outcome == EditOutcome::Applied) {
        m_protection = false;
        TakeNewVersion();
        PushSnapshot();
    }
    return outcome;
}
