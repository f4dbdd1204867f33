#include "FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

namespace quorvix {
namespace {

std::error_code LastError()
{
    // A call that failed without saying why still failed.
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The new file's name says whose replacement it is, so that a start can
// tell a leftover of one document from anything else in its folder: the
// target's name itself would make the name too long, a hash of it does not.
constexpr char kNamePrefix[] = ".replacing-";
constexpr std::size_t kHashDigits = 8;
constexpr std::size_t kRandomDigits = 12;

uint32_t NameHash(const std::string& name)
{
    // FNV-1a: the same name gives the same hash in every build and process.
    uint32_t hash = 2166136261u;
    for (const unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash;
}

std::string NamePrefixFor(const std::string& target)
{
    char prefix[sizeof kNamePrefix + kHashDigits + 1];
    std::snprintf(prefix, sizeof prefix, "%s%08x-", kNamePrefix, static_cast<unsigned>(NameHash(BaseName(target))));
    return prefix;
}

std::string NameBeside(const std::string& target)
{
    thread_local std::mt19937_64 random(std::random_device{}());
    char digits[kRandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%012llx", static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    return FolderOf(target) + '/' + NamePrefixFor(target) + digits;
}

bool IsReplacementName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kRandomDigits || !name.starts_with(prefix)) return false;
    for (const char c : name.substr(prefix.size()))
        if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'f')) return false;
    return true;
}

// The new files of the replacements in progress, where a signal handler can
// read them without taking a lock or memory: a slot is taken (1), filled
// and then ready (2); the handler unlinks only ready ones.
struct PendingSlot {
    std::atomic<int> state{0};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
constexpr int kPendingSlots = 32;
PendingSlot g_pending[kPendingSlots];

int KeepPending(const std::string& path)
{
    if (path.size() >= PATH_MAX) return -1;
    for (int slot = 0; slot < kPendingSlots; ++slot) {
        int expected = 0;
        if (!g_pending[slot].state.compare_exchange_strong(expected, 1, std::memory_order_acquire)) continue;
        std::memcpy(g_pending[slot].path, path.c_str(), path.size() + 1);
        g_pending[slot].state.store(2, std::memory_order_release);
        return slot;
    }
    return -1;
}

void DropPending(int& slot)
{
    if (slot >= 0) g_pending[slot].state.store(0, std::memory_order_release);
    slot = -1;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& target, Keep keep, mode_t newMode) : m_target(target), m_keep(keep)
{
    char resolved[PATH_MAX];
    if (::realpath(target.c_str(), resolved)) m_target = resolved;
    struct stat info {};
    const bool exists = ::stat(m_target.c_str(), &info) == 0;
    if (exists && ::access(m_target.c_str(), W_OK) != 0) {
        m_error = LastError();
        return;
    }
    for (int attempt = 0; attempt < 100 && !m_file.IsOpen(); ++attempt) {
        std::string name = NameBeside(m_target);
        // Made by this call alone, with the umask applied to a new file's mode.
        FileDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, newMode));
        if (!file.IsOpen()) {
            if (errno != EEXIST) {
                m_error = LastError();
                return;
            }
            continue;
        }
        // Held for as long as the replacement lives, so no start takes the
        // file for a leftover. A start that took it between the open and the
        // lock removes it: then another name. A folder without locks only
        // leaves the file unprotected, since a start then removes nothing.
        struct stat made {};
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) continue;
        if (::fstat(file.Get(), &made) == 0 && made.st_nlink == 0) continue;
        m_lock = FileDescriptor(::fcntl(file.Get(), F_DUPFD_CLOEXEC, 0));
        m_file = std::move(file);
        m_temporary = std::move(name);
        m_pendingSlot = KeepPending(m_temporary);
    }
    if (!m_file.IsOpen()) {
        m_error = std::make_error_code(std::errc::file_exists);
        return;
    }
    if (exists && ::fchmod(m_file.Get(), info.st_mode & 07777) != 0) Fail(LastError());
}

FileReplacement::~FileReplacement()
{
    Discard();
}

std::error_code FileReplacement::Write(const void* data, std::size_t size)
{
    if (!m_error && !WriteAll(m_file.Get(), data, size)) m_error = LastError();
    return m_error;
}

void FileReplacement::Fail(std::error_code error)
{
    if (!m_error) m_error = error ? error : std::make_error_code(std::errc::io_error);
}

std::error_code FileReplacement::Commit()
{
    if (!m_error && !m_file.IsOpen()) m_error = std::make_error_code(std::errc::bad_file_descriptor);
    if (!m_error && m_keep == Keep::Durable && !SyncToDisk(m_file.Get())) m_error = LastError();
    // Closed either way; a failed close may have lost the last bytes.
    if (!m_file.Close() && !m_error) m_error = LastError();
    if (!m_error && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) m_error = LastError();
    if (m_error) {
        Discard();
        return m_error;
    }
    DropPending(m_pendingSlot);
    m_lock = FileDescriptor();
    m_temporary.clear();
    return {};
}

void FileReplacement::Discard()
{
    m_file = FileDescriptor();
    // Unlinked before the handler forgets it: a signal in between only
    // unlinks it once more.
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    DropPending(m_pendingSlot);
    m_lock = FileDescriptor();
    m_temporary.clear();
}

std::error_code ReplaceFile(const std::string& target, const FileWriter& write, Keep keep, mode_t newMode)
{
    FileReplacement file(target, keep, newMode);
    if (file.Error()) return file.Error();
    if (const std::error_code error = write(file.File())) file.Fail(error);
    return file.Commit();
}

std::error_code ReplaceFile(const std::string& target, std::string_view bytes, Keep keep, mode_t newMode)
{
    FileReplacement file(target, keep, newMode);
    file.Write(bytes);
    return file.Commit();
}

void RemovePendingReplacements() noexcept
{
    for (PendingSlot& slot : g_pending)
        if (slot.state.load(std::memory_order_acquire) == 2) ::unlink(slot.path);
}

void RemoveAbandonedReplacements(const std::string& target)
{
    char resolved[PATH_MAX];
    const std::string path = ::realpath(target.c_str(), resolved) ? std::string(resolved) : target;
    const std::string prefix = NamePrefixFor(path);
    const std::string own = BaseName(path);
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(FolderOf(path).c_str()), ::closedir);
    if (!folder) return;
    const int at = ::dirfd(folder.get());
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name == own || !IsReplacementName(name, prefix)) continue;
        FileDescriptor file(::openat(at, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != me)
            continue;
        // A replacement that still lives holds the lock.
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Still the file under that name, not one that took its place.
        struct stat named {};
        if (::fstatat(at, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != opened.st_dev ||
            named.st_ino != opened.st_ino)
            continue;
        ::unlinkat(at, name.c_str(), 0);
    }
}

}  // namespace quorvix
