#include "DocumentFiles.h"

#include "DocumentSeal.h"
#include "FileLink.h"
#include "FileReplace.h"
#include "TempFolder.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cstdio>

namespace quorvix {

namespace {

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

bool RenameOver(const QString& from, const QString& to)
{
    return std::rename(Native(from).constData(), Native(to).constData()) == 0;
}

// A name beside target for what is about to replace it; whoever takes it
// makes the file exclusively and tries another name when it is taken.
QString NameBeside(const QString& target)
{
    return target + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
}

// Copies at most maxBytes (no bound when negative): a file that grows past
// its bound while it is read is refused, not copied in part.
std::error_code CopyBytes(QFile& in, const FileDescriptor& out, qint64 maxBytes)
{
    constexpr qint64 kChunk = 1 << 16;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = in.read(buffer.data(), kChunk);
        if (got < 0) return std::make_error_code(std::errc::io_error);
        if (got == 0) return {};
        total += got;
        if (maxBytes >= 0 && total > maxBytes) return std::make_error_code(std::errc::file_too_large);
        if (!WriteAll(out.Get(), buffer.constData(), std::size_t(got))) return {errno, std::generic_category()};
    }
}

// Writes what in holds to a new file beside target and renames it over
// target, so a failed copy leaves the old file as it was.
bool CopyInto(QFile& in, const QString& target, qint64 maxBytes, Keep keep)
{
    const FileWriter copy = [&](const FileDescriptor& out) { return CopyBytes(in, out, maxBytes); };
    return !ReplaceFile(Native(target).toStdString(), copy, keep);
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(Native(a).constData(), &first) == 0 && ::stat(Native(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

bool CopyFileReplacing(const QString& source, const QString& target, Keep keep)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    return CopyInto(in, target, -1, keep);
}

bool LinkFileReplacing(const QString& source, const QString& target)
{
    // A rename between two names of one file does nothing and would leave
    // the new name behind.
    if (SameFile(source, target)) return true;
    const std::string sourceName = Native(source).toStdString();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = NameBeside(target);
        switch (LinkNewName(sourceName, Native(name).toStdString())) {
            case LinkResult::Linked:
                if (RenameOver(name, target)) return true;
                QFile::remove(name);
                return false;
            case LinkResult::Exists:
                continue;
            case LinkResult::Refused:
                return CopyFileReplacing(source, target, Keep::Private);
        }
    }
    return false;
}

bool CopyOpenFileReplacing(FileDescriptor fd, const QString& target, qint64 maxBytes, OutsideFileError* error)
{
    QFile in;
    if (!in.open(fd.Get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (error) *error = OutsideFileError::Unreadable;
        return false;
    }
    fd.Release();
    if (!CopyInto(in, target, maxBytes, Keep::Private)) {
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
    m_strProtectionCopy = base + kProtectionFileName;
}

CDocumentFiles::~CDocumentFiles()
{
    Release(m_strWorkingCopy);
    Release(m_strOutputCopy);
}

bool CDocumentFiles::HasWorkingCopy() const
{
    Settle();
    return QFileInfo(m_strWorkingCopy).isFile();
}

bool CDocumentFiles::ReplaceWorkingCopy(const QString& source)
{
    Settle();
    return quorvix::LinkFileReplacing(source, m_strWorkingCopy);
}

bool CDocumentFiles::BeginOpening(const QString& path, qint64 maxBytes, quorvix::OutsideFileError* error,
                                  const DocumentCheck& check)
{
    quorvix::FileDescriptor fd = quorvix::OpenRegularFile(quorvix::Native(path).toStdString(), maxBytes, error);
    if (!fd.IsOpen()) return false;
    // The check reads the open file under a name of its own, so what it
    // accepts is what the copy will take, whatever the name points to later.
    if (check && !check(QFile::decodeName(quorvix::DescriptorName(fd.Get()).c_str()))) return false;
    BeginOpening(std::move(fd), maxBytes);
    return true;
}

void CDocumentFiles::BeginOpening(quorvix::FileDescriptor opened, qint64 maxBytes)
{
    // An opening still waiting is of a document no longer shown.
    m_opening = std::move(opened);
    m_openingMaxBytes = maxBytes;
    m_bOpeningFailed = false;
}

void CDocumentFiles::SettleOpening() const
{
    if (!m_opening.IsOpen()) return;
    const bool copied = quorvix::CopyOpenFileReplacing(std::exchange(m_opening, quorvix::FileDescriptor()),
                                                       m_strWorkingCopy, m_openingMaxBytes);
    // A failed copy leaves the working copy as it was; whoever showed the
    // document already decides what becomes of it.
    m_bOpeningFailed = !copied;
    if (m_openingFinished) m_openingFinished(copied);
}

bool CDocumentFiles::FinishOpening(quorvix::OutsideFileError* error)
{
    SettleOpening();
    const bool failed = std::exchange(m_bOpeningFailed, false);
    if (error) *error = failed ? quorvix::OutsideFileError::Unreadable : quorvix::OutsideFileError::None;
    return !failed;
}

bool CDocumentFiles::CopyWorkingToOutput()
{
    Settle();
    return quorvix::CopyFileReplacing(m_strWorkingCopy, m_strOutputCopy, quorvix::Keep::Private);
}

bool CDocumentFiles::SaveWorkingCopyAs(const QString& target) const
{
    Settle();
    return quorvix::CopyFileReplacing(m_strWorkingCopy, target, quorvix::Keep::Durable);
}

void CDocumentFiles::DeleteOutputCopy()
{
    Settle();
    QFile::remove(m_strOutputCopy);
}

void CDocumentFiles::DeleteWorkingCopy()
{
    Settle();
    QFile::remove(m_strWorkingCopy);
}

CDocumentFiles::EditResult CDocumentFiles::RunEdit(const EditCall& call)
{
    Settle();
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
    Settle();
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
    // The seal is written in place, so it goes into the protection file
    // while that is the library's own new file under one name: the output
    // copy and the working copy become names of it afterwards. A document
    // without a seal place is still protected; the seal is skipped then.
    quorvix::SealDocumentHash(m_strProtectionCopy);
    if (!quorvix::RenameOver(m_strProtectionCopy, m_strOutputCopy)) return EditResult::Failed;
    return ReplaceWorkingCopy(m_strOutputCopy) ? EditResult::Applied : EditResult::Failed;
}
