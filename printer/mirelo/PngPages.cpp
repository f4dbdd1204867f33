/*
 * Parts a file of PNG images laid end to end into one file per image. FindImages walks the chunk
 * headers alone to record each image's byte range; WritePages copies the second and later images
 * into new files; SplitPngPages then truncates the output to its first image. Page files are
 * created exclusively and removed again on any failure, so the output is shortened only after
 * every page file was written and synced.
 */
#include "PngPages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "FileBytes.h"
#include "FileWrite.h"

namespace quorvix::printer {

namespace {

// Each image must start with these bytes right where the one before ended; any other bytes,
// including junk after an IEND, make the file a bad message.
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A chunk: its length and type, the data, a CRC.
constexpr off_t kChunkHeader = 8;
constexpr off_t kChunkCrc = 4;
// PNG limits a chunk's length to 2^31 - 1.
constexpr std::uint32_t kMaxChunkLength = 0x7fffffff;
constexpr std::size_t kCopyBuffer = 64 * 1024;

// The image spans bytes [begin, end) of the file.
struct Image {
    off_t begin = 0;
    off_t end = 0;
};

std::error_code BadMessage()
{
    return std::make_error_code(std::errc::bad_message);
}

// Reads exactly size bytes at offset; a file that ends before is a bad message.
std::error_code ReadAt(int fd, unsigned char* buffer, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, buffer, size, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return LastError();
        // A zero read is the end of the file before size bytes came.
        if (got == 0) return BadMessage();
        buffer += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return {};
}

// Where each image begins and ends, found from the chunk headers alone, so a
// job of many pages is parted in constant memory.
std::error_code FindImages(int fd, off_t size, std::vector<Image>& images)
{
    off_t at = 0;
    while (at < size) {
        unsigned char signature[sizeof kSignature];
        if (const auto error = ReadAt(fd, signature, sizeof signature, at)) return error;
        if (std::memcmp(signature, kSignature, sizeof kSignature) != 0) return BadMessage();
        Image image{at, 0};
        at += static_cast<off_t>(sizeof kSignature);
        for (;;) {
            unsigned char header[kChunkHeader];
            if (const auto error = ReadAt(fd, header, sizeof header, at)) return error;
            // The length is stored big-endian.
            const std::uint32_t length = (std::uint32_t{header[0]} << 24) | (std::uint32_t{header[1]} << 16) |
                                         (std::uint32_t{header[2]} << 8) | std::uint32_t{header[3]};
            // Compared by subtraction so that at + length can't overflow; the header, data and CRC
            // must all fit. With size 100 and at 90 no length fits, since 100 - 90 - 8 - 4 is -2.
            if (length > kMaxChunkLength || static_cast<off_t>(length) > size - at - kChunkHeader - kChunkCrc)
                return BadMessage();
            // The CRC is skipped, not checked.
            at += kChunkHeader + static_cast<off_t>(length) + kChunkCrc;
            // The IEND chunk, its CRC included, ends the image.
            if (std::memcmp(header + 4, "IEND", 4) == 0) break;
        }
        image.end = at;
        images.push_back(image);
    }
    // An empty file also gives bad_message.
    return images.empty() ? BadMessage() : std::error_code();
}

std::error_code CopyRange(int from, const Image& image, int to)
{
    unsigned char buffer[kCopyBuffer];
    for (off_t at = image.begin; at < image.end;) {
        // Copies at most one buffer per pass: a 150 KiB image takes three, of 64, 64 and 22 KiB.
        const auto size = static_cast<std::size_t>(std::min<off_t>(image.end - at, sizeof buffer));
        if (const auto error = ReadAt(from, buffer, size, at)) return error;
        if (const auto error = WriteAll(to, std::string_view(reinterpret_cast<const char*>(buffer), size)))
            return error;
        at += static_cast<off_t>(size);
    }
    return {};
}

std::error_code WritePages(int output, const std::string& name, const std::vector<Image>& images,
                           std::vector<std::string>& pages)
{
    // Starts at index 1: the first image stays in the output; image 1 becomes page 2, named with
    // -2.
    for (std::size_t i = 1; i < images.size(); ++i) {
        const std::string page = PngPageName(name, static_cast<int>(i + 1));
        quorvix::FileDescriptor file(::open(page.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!file.IsOpen()) return LastError();
        // Recorded before copying, so a page left half written is removed on failure too.
        pages.push_back(page);
        if (const auto error = CopyRange(output, images[i], file.Get())) return error;
        if (const auto error = SyncAndClose(file)) return error;
    }
    return {};
}

}  // namespace

std::string PngPageName(const std::string& output, int page)
{
    const auto slash = output.rfind('/');
    const auto dot = output.rfind('.');
    // A dot counts only after the last slash: /a.b/out gives /a.b/out-2, and /x/out.png gives
    // /x/out-2.png.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? output.substr(0, dot) : output;
    const std::string extension = hasExtension ? output.substr(dot) : std::string();
    return stem + "-" + std::to_string(page) + extension;
}

std::error_code SplitPngPages(const std::string& output, std::vector<std::string>& pages)
{
    pages.clear();
    // Opened for writing as well, since the output is truncated through this descriptor.
    quorvix::FileDescriptor file(::open(output.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (!file.IsOpen()) return LastError();
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return LastError();
    std::vector<Image> images;
    std::error_code error = FindImages(file.Get(), info.st_size, images);
    if (!error) error = WritePages(file.Get(), output, images, pages);
    // The first image is cut loose only once every other page is safe.
    if (!error && images.size() > 1 && ::ftruncate(file.Get(), images.front().end) != 0) error = LastError();
    // Release gives up the descriptor so it is not closed twice, and a failing close counts as an
    // error.
    if (!error && ::close(file.Release()) != 0) error = LastError();
    if (error) {
        for (const auto& page : pages) ::unlink(page.c_str());
        pages.clear();
    }
    return error;
}

}  // namespace quorvix::printer
