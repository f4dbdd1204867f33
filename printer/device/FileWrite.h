#pragma once
// How the printer's programs write files: a written file counts only when
// every write, the flush to disk and the close succeeded, so a full disk is a
// failure the caller hears of, never a cut file taken for a whole one.
#include <string>
#include <string_view>
#include <system_error>

#include "FileBytes.h"

namespace quorvix::printer {

// The reason the last failed system call left in errno.
std::error_code LastError();

// The tree's own writes (FileBytes.h), with the reason as an error code.
std::error_code WriteAll(int fd, std::string_view bytes);

// Flushes the file to disk and closes it; the descriptor is closed either way.
std::error_code SyncAndClose(quorvix::FileDescriptor& file);

// Why a file could not be written, in words: for a full disk, a full quota
// or the file-size limit alike, that there is no space left in the file's
// folder; else the system's own words.
std::string WriteFailureText(const std::error_code& error, const std::string& path);

// Flushes an existing file, written by someone else, to disk.
std::error_code SyncFile(const std::string& path);

}  // namespace quorvix::printer
