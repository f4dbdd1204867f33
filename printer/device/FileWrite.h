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

// Flushes an existing file, written by someone else, to disk.
std::error_code SyncFile(const std::string& path);

// Gives the file these bytes: they are written to a new file beside it,
// which is renamed over it only once it is whole. On failure the file stays
// as it was and nothing else is left. A name that is a link keeps the link
// and replaces the file it points to; a new file is made private.
std::error_code ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace quorvix::printer
