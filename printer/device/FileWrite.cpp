#include "FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace quorvix::printer {

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

std::error_code WriteAll(int fd, std::string_view bytes)
{
    return quorvix::WriteAll(fd, bytes.data(), bytes.size()) ? std::error_code() : LastError();
}

std::error_code SyncAndClose(quorvix::FileDescriptor& file)
{
    if (!file.IsOpen()) return std::make_error_code(std::errc::bad_file_descriptor);
    std::error_code error;
    if (!quorvix::SyncToDisk(file.Get())) error = LastError();
    // The descriptor is gone after close, whatever close answers.
    if (!file.Close() && !error) error = LastError();
    return error;
}

std::error_code SyncFile(const std::string& path)
{
    quorvix::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.IsOpen()) return LastError();
    return SyncAndClose(file);
}

std::error_code ReplaceFile(const std::string& path, std::string_view bytes)
{
    std::string target = path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) target = resolved;
    mode_t mode = 0600;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) mode = info.st_mode & 07777;

    std::string temporary = target + ".XXXXXX";
    quorvix::FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.IsOpen()) return LastError();
    std::error_code error;
    if (::fchmod(file.Get(), mode) != 0) error = LastError();
    if (!error) error = WriteAll(file.Get(), bytes);
    if (const auto closed = SyncAndClose(file); !error) error = closed;
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = LastError();
    if (error) ::unlink(temporary.c_str());
    return error;
}

}  // namespace quorvix::printer
