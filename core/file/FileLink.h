#pragma once
// A second name for an existing file: a hard link, which shares the file's
// bytes instead of copying them. Only safe for files that are never written
// in place, since a write through one name shows through the other.
#include <string>

namespace quorvix {

enum class LinkResult {
    Linked,   // newName now names the same file as existing
    Exists,   // newName is taken; nothing was made
    Refused,  // no link could be made (another file system, no support,
              // no regular file, too many links, ...): copy instead
};

// Makes newName a hard link of existing, a regular file; never replaces a
// file already at newName.
LinkResult LinkNewName(const std::string& existing, const std::string& newName);

}  // namespace quorvix
