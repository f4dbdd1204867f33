#include "JobFiles.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "DeviceSettings.h"
#include "FileBytes.h"
#include "FileWrite.h"
#include "JobCancel.h"
#include "PrinterTempFolder.h"

namespace quorvix::printer {

namespace {

// A collision means another job took the name in the same millisecond; the
// next name differs once the clock has ticked, so each retry waits for that.
constexpr int kMaxAttempts = 64;
constexpr std::size_t kCopyBuffer = 4096;

}  // namespace

uint32_t TickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::string MakeTempName(const std::string& folder, const std::string& extension)
{
    std::string prefix = folder;
    if (prefix.empty()) prefix = StoredDorvelFolder();
    if (prefix.empty()) {
        const std::string fallback = DefaultTempFolder();
        if (fallback.empty()) return {};
        prefix = fallback + "tmp";
    }
    char tick[16];
    std::snprintf(tick, sizeof tick, "%08X", TickCount());
    return prefix + tick + "." + extension;
}

std::optional<std::string> CreateUniqueTempFile(const std::string& folder, const std::string& extension,
                                                std::string* why)
{
    std::string reason;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const std::string name = MakeTempName(folder, extension);
        if (name.empty()) {
            reason = "no folder for the job's files can be made";
            break;
        }
        const quorvix::FileDescriptor file(
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (file.IsOpen()) return name;
        const std::error_code error = LastError();
        reason = name + ": " + error.message();
        if (error != std::errc::file_exists) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (why) *why = reason;
    return std::nullopt;
}

// The job is copied byte for byte, never as text. A text copy would stop at
// the first NUL or Ctrl-Z byte and put a carriage return before every bare
// line feed, and PostScript may carry binary data (fonts, pictures, binary
// tokens) where any byte value stands: the job would reach Ghostscript cut or
// corrupted, or be kept so.
std::error_code CopyJob(int inputFd, const std::string& path, JobPageReader* pages)
{
    quorvix::FileDescriptor out(open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW));
    std::error_code error;
    if (!out.IsOpen()) error = LastError();
    char buffer[kCopyBuffer];
    for (;;) {
        // The port may hold the input open without writing: a cancel must
        // not wait for its next bytes.
        if (CancelRequested()) return std::make_error_code(std::errc::operation_canceled);
        if (CancelFd() >= 0) {
            pollfd waits[2] = {{inputFd, POLLIN, 0}, {CancelFd(), POLLIN, 0}};
            if (poll(waits, 2, -1) < 0 && errno != EINTR) return LastError();
            if (waits[0].revents == 0) continue;
        }
        const ssize_t got = read(inputFd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return error ? error : LastError();
        }
        if (got == 0) break;
        if (pages) pages->Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        // After a failed write the input is still read to its end, so that
        // the port is not left writing to nobody.
        if (!error) error = WriteAll(out.Get(), std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    if (!out.IsOpen()) return error;
    const std::error_code finished = SyncAndClose(out);
    return error ? error : finished;
}

bool IsFileNotEmpty(const std::string& path)
{
    const quorvix::FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    return file.IsOpen() && fstat(file.Get(), &info) == 0 && info.st_size != 0;
}

bool IsFolderFull(const std::string& path)
{
    struct statvfs info {};
    return statvfs(path.c_str(), &info) == 0 && info.f_bavail == 0;
}

}  // namespace quorvix::printer
