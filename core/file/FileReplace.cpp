#include "FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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

// A short name of its own: the target's name with anything added could pass
// the length a file name may have.
std::string NameBeside(const std::string& folder)
{
    thread_local std::mt19937_64 random(std::random_device{}());
    char name[32];
    std::snprintf(name, sizeof name, "/.replacing-%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    return folder + name;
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
    const std::string folder = FolderOf(m_target);
    for (int attempt = 0; attempt < 100 && !m_file.IsOpen(); ++attempt) {
        std::string name = NameBeside(folder);
        // Made by this call alone, with the umask applied to a new file's mode.
        m_file = FileDescriptor(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, newMode));
        if (m_file.IsOpen()) {
            m_temporary = std::move(name);
        } else if (errno != EEXIST) {
            m_error = LastError();
            return;
        }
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
    m_temporary.clear();
    return {};
}

void FileReplacement::Discard()
{
    m_file = FileDescriptor();
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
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

}  // namespace quorvix
