#include "JobFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "DeviceSettings.h"
#include "FileBytes.h"
#include "TempFolder.h"

namespace quorvix::printer {

namespace {

// A collision means another job took the name in the same millisecond; the
// next name differs once the clock has ticked, so each retry waits for that.
constexpr int kMaxAttempts = 64;
constexpr std::size_t kCopyBuffer = 4096;

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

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

std::optional<std::string> CreateUniqueTempFile(const std::string& folder, const std::string& extension)
{
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const std::string name = MakeTempName(folder, extension);
        if (name.empty()) return std::nullopt;
        const quorvix::FileDescriptor file(
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (file.IsOpen()) return name;
        if (errno != EEXIST) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

// The job is copied byte for byte, never as text. A text copy would stop at
// the first NUL or Ctrl-Z byte and put a carriage return before every bare
// line feed, and PostScript may carry binary data (fonts, pictures, binary
// tokens) where any byte value stands: the job would reach Ghostscript cut or
// corrupted, or be kept so.
bool CopyJob(int inputFd, const std::string& path)
{
    quorvix::FileDescriptor out(open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW));
    bool ok = out.IsOpen();
    char buffer[kCopyBuffer];
    for (;;) {
        const ssize_t got = read(inputFd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) break;
        if (ok) ok = WriteAll(out.Get(), buffer, static_cast<std::size_t>(got));
    }
    return out.IsOpen() && close(out.Release()) == 0 && ok;
}

bool IsFileNotEmpty(const std::string& path)
{
    const quorvix::FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    return file.IsOpen() && fstat(file.Get(), &info) == 0 && info.st_size != 0;
}

}  // namespace quorvix::printer
