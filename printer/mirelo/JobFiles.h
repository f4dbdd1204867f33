#pragma once
// The files of one print job: names, exclusive reservation, the job copy and
// the test of the output.
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "JobPages.h"

namespace quorvix::printer {

// Milliseconds since the system started, cut to 32 bits as the names use them.
uint32_t TickCount();

// folder (when not empty), else the user's `Dorvel` folder, else the default
// temporary folder followed by "tmp"; then the tick count as "%08X", ".",
// extension. Empty when no folder can be had.
std::string MakeTempName(const std::string& folder, const std::string& extension);

// Creates a new empty file under a name from MakeTempName, never replacing an
// existing file; a name already taken is retried once the tick count has moved
// on, a bounded number of times. Nothing when no file could be made; then
// `why`, when given, says why in words.
std::optional<std::string> CreateUniqueTempFile(const std::string& folder, const std::string& extension,
                                                std::string* why = nullptr);

// Copies everything readable from inputFd into the file, byte for byte, in
// constant memory. When the file can't be written the input is still read to
// its end. The first failure of reading the input or of writing, flushing or
// closing the copy, or operation_canceled when the job is cancelled first; a
// copy counts only without one. pages, when given, reads every byte copied,
// so that the job is not read again to tell whether it came whole.
std::error_code CopyJob(int inputFd, const std::string& path, JobPageReader* pages = nullptr);

// True when the file opens for reading and is not empty.
bool IsFileNotEmpty(const std::string& path);

// True when the file system that holds the file or folder has no room left,
// as after a write there failed for want of space. The blocks it keeps for
// root count as taken: nobody else can write there either.
bool IsFolderFull(const std::string& path);

}  // namespace quorvix::printer
