#pragma once
// The printer's default temporary folder: a private folder of the user
// below their cache folder, never a folder shared with other users. The
// print job handler and the folder dialog use this one rule.
#include <string>

namespace quorvix::printer {

// The folder for the given home and XDG_CACHE_HOME values, ending in '/';
// empty when neither gives an absolute place.
std::string DefaultTempFolderFor(const std::string& home, const std::string& cacheHome);

// The folder for this process's user (HOME, XDG_CACHE_HOME, else the account's
// home), created with mode 0700 when missing. Empty when it can't be made.
std::string DefaultTempFolder();

}  // namespace quorvix::printer
