/*
 * Turns the tree's low-level file calls into error codes. Each helper reports errno's reason when
 * a call fails, and SyncAndClose flushes before it closes, so a write that fails only at the flush
 * or the close still reaches the caller. WriteFailureText words any no-space reason in terms of
 * the file's folder.
 */
#include "FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "FullDisk.h"

namespace quorvix::printer {

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

std::error_code WriteAll(int fd, std::string_view bytes)
{
    // An empty code means every byte went out. On failure the reason is whatever errno holds just
    // after the failed call.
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

std::string WriteFailureText(const std::error_code& error, const std::string& path)
{
    if (!quorvix::IsNoSpace(error)) return error.message();
    const auto slash = path.rfind('/');
    // Keeps the folder with its final '/': "/var/out/job.pdf" gives "/var/out/", and a bare
    // "job.pdf" gives "./".
    return "there is no space left in " + (slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1));
}

std::error_code SyncFile(const std::string& path)
{
    quorvix::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.IsOpen()) return LastError();
    return SyncAndClose(file);
}

}  // namespace quorvix::printer
