/*
 * Wraps POSIX file descriptors for reading and writing whole files. FileDescriptor owns one
 * descriptor and closes it at most once. OpenRegularFile hands out such an owner only for a
 * regular file within a size limit. ReadAll, WriteAll and SyncToDisk repeat the system call after
 * an interruption and after a partial transfer, until all is done or a call fails.
 */
#include "FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace quorvix {

FileDescriptor::~FileDescriptor()
{
    // -1 marks an object that owns nothing.
    if (m_fd >= 0) ::close(m_fd);
}

// The source is left at -1 so that only one object closes the descriptor.
FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    // Without this check, a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

int FileDescriptor::Release()
{
    // The caller now owns the descriptor; this object will close nothing.
    return std::exchange(m_fd, -1);
}

// An object holding no descriptor counts as closed successfully.
bool FileDescriptor::Close()
{
    const int fd = std::exchange(m_fd, -1);
    // Linux frees the descriptor even when close fails, so it is never retried.
    return fd < 0 || ::close(fd) == 0;
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that takes nothing would otherwise be asked again for ever.
            if (written == 0) errno = ENOSPC;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool SyncToDisk(int fd)
{
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

FileDescriptor OpenRegularFile(const std::string& path, std::int64_t maxBytes, OutsideFileError* error,
                               std::int64_t* size)
{
    // Leaves the open descriptor to file's destructor, which closes it on every refusal.
    auto refuse = [error](OutsideFileError why) {
        if (error) *error = why;
        return FileDescriptor();
    };
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen()) return refuse(OutsideFileError::Unreadable);
    struct stat st {};
    // The checks use fstat on the descriptor, so they apply to the file actually opened even if
    // the path changes afterwards.
    if (::fstat(file.Get(), &st) != 0) return refuse(OutsideFileError::Unreadable);
    if (!S_ISREG(st.st_mode)) return refuse(OutsideFileError::NotRegular);
    // A file of exactly maxBytes is accepted.
    if (st.st_size > maxBytes) return refuse(OutsideFileError::TooLarge);
    // A regular file never blocks; its readers expect ordinary reads.
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return refuse(OutsideFileError::Unreadable);
    // error and size are optional, and size is written only for an accepted file.
    if (error) *error = OutsideFileError::None;
    if (size) *size = st.st_size;
    return file;
}

std::string DescriptorName(int fd)
{
    // On Linux this path names the open file for as long as fd stays open.
    return "/proc/self/fd/" + std::to_string(fd);
}

bool ReadAll(int fd, void* data, std::size_t size)
{
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        // got == 0 means end of file: a file shorter than asked fails, and the bytes already read
        // stay in the buffer.
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace quorvix
