#pragma once
// Files from outside (documents, pictures, fonts, key files) are read only
// when they are plain files no larger than their kind ever is. A FIFO, a
// device or a folder under such a name counts as a file that cannot be read:
// opening one must never wait for a writer that does not come, nor read a
// device without end.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvix {

// One open descriptor, closed with its owner.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Get() const { return m_fd; }
    // Hands the descriptor to a new owner, which closes it.
    int Release();
    // Closes it now; false when the close reports an error, which for a file
    // just written means its last bytes may not have reached it.
    bool Close();

private:
    int m_fd = -1;
};

// Why an outside file was refused: the first reasons are the file's own, as
// OpenRegularFile tells them; the others are what the reader of a document
// found in its bytes. Every part that opens a document tells the user from
// this one list.
enum class OutsideFileError {
    None,
    Unreadable,      // missing, no access, or no bytes to read
    NotRegular,      // a FIFO, device, socket or folder
    TooLarge,        // larger than maxBytes
    Missing,         // no file of that name (told by whoever looked the name up)
    NotPdf,          // not a PDF document
    PasswordNeeded,  // locked by an open password
    Damaged,         // a PDF document that cannot be read
    NoPage,          // a PDF document without a page that can be shown
};

// The file opened for reading (blocking reads), told from the opened
// descriptor itself so that the name cannot change under us; not open when
// it is no regular file or is larger than maxBytes. size, when given, gets
// the size it had when it was opened.
FileDescriptor OpenRegularFile(const std::string& path, std::int64_t maxBytes, OutsideFileError* error = nullptr,
                               std::int64_t* size = nullptr);

// Writes every byte, going on after a short write; false (errno set) when
// a write fails, as it does on a full disk.
bool WriteAll(int fd, const void* data, std::size_t size);

// Waits until what was written to the file is on the disk; false (errno
// set) when it cannot be, as when the disk filled up meanwhile.
bool SyncToDisk(int fd);

// A name that opens the same file as the open descriptor, whatever the
// file's own name points to by then.
std::string DescriptorName(int fd);

// Reads exactly size bytes; false when a read fails or the file ends first.
bool ReadAll(int fd, void* data, std::size_t size);

// The whole file read into bytes (a std::string, or any container of chars
// with resize and data): false, with bytes empty, when the file cannot be
// read, is no regular file, is empty, is larger than maxBytes or shrinks
// while it is read. error, when given, gets the reason; an empty or shrunk
// file counts as Unreadable.
template <class Bytes>
bool ReadFileBytes(const std::string& path, std::int64_t maxBytes, Bytes& bytes, OutsideFileError* error = nullptr)
{
    std::int64_t size = 0;
    const FileDescriptor file = OpenRegularFile(path, maxBytes, error, &size);
    if (file.IsOpen() && size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        // A file that shrank while being read is not the file that was measured.
        if (ReadAll(file.Get(), bytes.data(), bytes.size())) return true;
    }
    if (file.IsOpen() && error) *error = OutsideFileError::Unreadable;
    bytes.clear();
    return false;
}

}  // namespace quorvix
