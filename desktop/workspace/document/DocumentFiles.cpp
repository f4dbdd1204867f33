#include "DocumentFiles.h"

#include "DocumentSeal.h"
#include "TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cstdio>

namespace quorvix {

namespace {

// Copies at most maxBytes (no bound when negative): a file that grows past
// its bound while it is read is refused, not copied in part.
bool CopyInto(QFile& in, const QString& target, qint64 maxBytes = -1)
{
    // QSaveFile writes a new, exclusively created file beside the target and
    // renames it over the target on commit; cancelled, it leaves no trace.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    constexpr qint64 kChunk = 1 << 16;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = in.read(buffer.data(), kChunk);
        if (got < 0) {
            out.cancelWriting();
            return false;
        }
        if (got == 0) break;
        total += got;
        if (maxBytes >= 0 && total > maxBytes) {
            out.cancelWriting();
            return false;
        }
        if (out.write(buffer.constData(), got) != got) {
            out.cancelWriting();
            return false;
        }
    }
    // The last bytes may still wait in the buffer; a failure to write them
    // (a full disk) shows only here, and commit would not see it.
    if (!out.flush()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

}  // namespace

bool CopyFileReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    return CopyInto(in, target);
}

bool CopyOutsideFileReplacing(const QString& source, const QString& target, qint64 maxBytes, OutsideFileError* error)
{
    FileDescriptor fd = OpenRegularFile(QFile::encodeName(source).toStdString(), maxBytes, error);
    if (!fd.IsOpen()) return false;
    QFile in;
    if (!in.open(fd.Get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (error) *error = OutsideFileError::Unreadable;
        return false;
    }
    fd.Release();
    if (!CopyInto(in, target, maxBytes)) {
        if (error) *error = in.pos() > maxBytes ? OutsideFileError::TooLarge : OutsideFileError::Unreadable;
        return false;
    }
    return true;
}

}  // namespace quorvix

namespace {

// Names handed out in this process: a second view made within the same
// second must not share the first one's copies.
QSet<QString>& Reserved()
{
    static QSet<QString> names;
    return names;
}

QString Reserve(const QString& folder, const QString& prefix, const QString& stamp)
{
    QString path = folder + prefix + stamp + ".pdf";
    for (int n = 2; Reserved().contains(path) || QFileInfo::exists(path); ++n)
        path = folder + prefix + stamp + '_' + QString::number(n) + ".pdf";
    Reserved().insert(path);
    return path;
}

void Release(const QString& path)
{
    Reserved().remove(path);
}

}  // namespace

const QString CDocumentFiles::kProtectionFileName = QStringLiteral("HTFQKE.pdf");

CDocumentFiles::CDocumentFiles(const QDateTime& now, const QString& folder)
{
    QString base = folder.isEmpty() ? win::TempFolder() : folder;
    if (!base.isEmpty() && !base.endsWith('/')) base += '/';
    // Day, month, hour, minute and second, two digits each.
    const QString stamp = now.toString(QStringLiteral("ddMMhhmmss"));
    m_strWorkingCopy = Reserve(base, QStringLiteral("tp"), stamp);
    m_strOutputCopy = Reserve(base, QStringLiteral("ip"), stamp);
    m_strOpeningCopy = Reserve(base, QStringLiteral("op"), stamp);
    m_strProtectionCopy = base + kProtectionFileName;
}

CDocumentFiles::~CDocumentFiles()
{
    Release(m_strWorkingCopy);
    Release(m_strOutputCopy);
    Release(m_strOpeningCopy);
}

bool CDocumentFiles::HasWorkingCopy() const
{
    return QFileInfo(m_strWorkingCopy).isFile();
}

bool CDocumentFiles::ReplaceWorkingCopy(const QString& source)
{
    return quorvix::CopyFileReplacing(source, m_strWorkingCopy);
}

bool CDocumentFiles::ReplaceWorkingCopyWithDocument(const QString& path, qint64 maxBytes,
                                                    quorvix::OutsideFileError* error, const DocumentCheck& check)
{
    if (!quorvix::CopyOutsideFileReplacing(path, m_strOpeningCopy, maxBytes, error)) return false;
    const bool accepted = !check || check(m_strOpeningCopy);
    // Both lie in one folder: the rename replaces the working copy whole.
    if (accepted && std::rename(QFile::encodeName(m_strOpeningCopy).constData(),
                                QFile::encodeName(m_strWorkingCopy).constData()) == 0)
        return true;
    if (accepted && error) *error = quorvix::OutsideFileError::Unreadable;
    QFile::remove(m_strOpeningCopy);
    return false;
}

bool CDocumentFiles::CopyWorkingToOutput()
{
    return quorvix::CopyFileReplacing(m_strWorkingCopy, m_strOutputCopy);
}

bool CDocumentFiles::SaveWorkingCopyAs(const QString& target) const
{
    return quorvix::CopyFileReplacing(m_strWorkingCopy, target);
}

void CDocumentFiles::DeleteOutputCopy()
{
    QFile::remove(m_strOutputCopy);
}

void CDocumentFiles::DeleteWorkingCopy()
{
    QFile::remove(m_strWorkingCopy);
}

CDocumentFiles::EditResult CDocumentFiles::RunEdit(const EditCall& call)
{
    DeleteOutputCopy();
    const SigningInt result = call(m_strWorkingCopy, m_strOutputCopy);
    if (!result) return EditResult::Skipped;
    if (*result == 0) return EditResult::Failed;
    // A result the output copy does not back (or a copy that fails) changes
    // nothing on screen.
    return ReplaceWorkingCopy(m_strOutputCopy) ? EditResult::Applied : EditResult::Failed;
}

CDocumentFiles::EditResult CDocumentFiles::RunProtection(const EditCall& call)
{
    struct RemoveProtectionCopy {
        const QString& path;
        ~RemoveProtectionCopy() { QFile::remove(path); }
    } removeOnEveryPath{m_strProtectionCopy};
    // What an earlier run left must not pass for this run's output.
    QFile::remove(m_strProtectionCopy);
    // Without the document in the output copy there is nothing to protect.
    if (!CopyWorkingToOutput()) return EditResult::Failed;
    const SigningInt result = call(m_strOutputCopy, m_strProtectionCopy);
    if (!result) return EditResult::Skipped;
    if (*result == 0) return EditResult::Failed;
    if (!quorvix::CopyFileReplacing(m_strProtectionCopy, m_strOutputCopy)) return EditResult::Failed;
    // A document without a seal place is still protected; the seal is
    // skipped then.
    quorvix::SealDocumentHash(m_strOutputCopy);
    return ReplaceWorkingCopy(m_strOutputCopy) ? EditResult::Applied : EditResult::Failed;
}
