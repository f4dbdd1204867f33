#include "TempFolder.h"

#include "FileBytes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace win {
namespace {

const QString kPrefix = QStringLiteral("quorvix-");
constexpr char kLockName[] = ".lock";
constexpr int kAttempts = 8;

// The folder's path where a signal handler can read it.
char g_folderPath[PATH_MAX];
std::atomic<bool> g_folderKept{false};

void KeepForSignals(const QByteArray& folder)
{
    if (folder.size() >= PATH_MAX) return;
    std::memcpy(g_folderPath, folder.constData(), std::size_t(folder.size()) + 1);
    g_folderKept.store(true, std::memory_order_release);
}

// One pass over the folder, unlinking what it finds (an empty folder in it
// too); true when it unlinked something.
bool UnlinkEntries(int folder)
{
    bool removed = false;
    alignas(dirent64) char buffer[4096];
    for (;;) {
        const ssize_t got = ::getdents64(folder, buffer, sizeof buffer);
        if (got <= 0) return removed;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            if (::unlinkat(folder, name, 0) == 0 || ::unlinkat(folder, name, AT_REMOVEDIR) == 0) removed = true;
        }
    }
}

bool LockBlocking(int fd)
{
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return false;
    return true;
}

class PrivateFolder {
public:
    PrivateFolder()
    {
        const QString parent = QDir::tempPath();
        RemoveAbandonedTempFolders(parent);
        for (int attempt = 0; attempt < kAttempts && m_path.isEmpty(); ++attempt) {
            QByteArray folder = QFile::encodeName(parent + '/' + kPrefix) + "XXXXXX";
            if (!::mkdtemp(folder.data())) return;
            const QByteArray lockPath = folder + '/' + kLockName;
            quorvix::FileDescriptor lock(
                ::open(lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
            if (!lock.IsOpen() || !LockBlocking(lock.Get())) {
                QDir(QFile::decodeName(folder)).removeRecursively();
                return;
            }
            // Another start may have taken the lock file for a killed run's
            // before it was held, and removed the folder; then this one is
            // gone and the next attempt makes a new one.
            struct stat st {};
            if (::fstat(lock.Get(), &st) != 0 || st.st_nlink == 0) continue;
            m_lock = std::move(lock);
            m_path = QFile::decodeName(folder) + '/';
            KeepForSignals(folder);
        }
    }
    ~PrivateFolder()
    {
        // Removed while the lock is still held, so no other start takes it
        // half-removed for a killed run's.
        g_folderKept.store(false, std::memory_order_release);
        if (!m_path.isEmpty()) QDir(m_path).removeRecursively();
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const QString& Path() const { return m_path; }

private:
    QString m_path;
    quorvix::FileDescriptor m_lock;
};

}  // namespace

QString TempFolder()
{
    // A function-local static: made on first use, removed when the process
    // ends normally.
    static PrivateFolder folder;
    return folder.Path();
}

void RemoveTempFolderAtOnce() noexcept
{
    if (!g_folderKept.load(std::memory_order_acquire)) return;
    const int folder = ::open(g_folderPath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    // Unlinking while reading may skip entries: read again from the start
    // until a pass finds nothing more to remove.
    for (int pass = 0; pass < 8 && UnlinkEntries(folder); ++pass) ::lseek(folder, 0, SEEK_SET);
    ::close(folder);
    ::rmdir(g_folderPath);
}

void RemoveAbandonedTempFolders(const QString& parent)
{
    const uid_t me = ::geteuid();
    const QStringList names =
        QDir(parent).entryList({kPrefix + '*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString path = parent + '/' + name;
        const QByteArray encoded = QFile::encodeName(path);
        // The folder itself, never a link, and only this user's.
        quorvix::FileDescriptor folder(::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!folder.IsOpen() || ::fstat(folder.Get(), &st) != 0 || st.st_uid != me) continue;
        // Without a lock it is a folder being made right now (or none of
        // ours): it stays.
        quorvix::FileDescriptor lock(::openat(folder.Get(), kLockName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (!lock.IsOpen() || ::fstat(lock.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me) continue;
        // A live run holds its lock for as long as the folder is its own.
        if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        QDir(path).removeRecursively();
    }
}

}  // namespace win
