#pragma once
// A write past the process's file-size limit (ulimit -f) is, to whoever
// writes, the same as a write to a full disk: the write fails and says why,
// and the program goes on with its work and its messages. By default the
// system ends the program instead, so every program of the suite that writes
// files turns that off first thing.
#include <system_error>

namespace quorvix {

// Ignores SIGXFSZ, so a write past the limit fails with EFBIG instead of
// ending the program. Inherited by children, also across exec.
void FailWritesPastSizeLimit();

// True for the reasons a write fails when there is no room for it: a full
// disk, a full quota, or the file-size limit.
bool IsNoSpace(const std::error_code& error);

}  // namespace quorvix
