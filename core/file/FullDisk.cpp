/*
 * Turns off the file-size-limit signal and tells, from an error code, whether a write failed for
 * lack of room.
 */
#include "FullDisk.h"

#include <cerrno>
#include <csignal>

namespace quorvix {

void FailWritesPastSizeLimit()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool IsNoSpace(const std::error_code& error)
{
    // Only errno-style categories count; other categories may reuse these numbers.
    if (error.category() != std::generic_category() && error.category() != std::system_category()) return false;
    const int number = error.value();
#ifdef EDQUOT
    if (number == EDQUOT) return true;
#endif
    return number == ENOSPC || number == EFBIG;
}

}  // namespace quorvix
