#include "FileLink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quorvix {

LinkResult LinkNewName(const std::string& existing, const std::string& newName)
{
    // A symbolic link would be linked itself, not the file it names.
    struct stat st {};
    if (::lstat(existing.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return LinkResult::Refused;
    if (::link(existing.c_str(), newName.c_str()) == 0) return LinkResult::Linked;
    return errno == EEXIST ? LinkResult::Exists : LinkResult::Refused;
}

}  // namespace quorvix
