#pragma once
// The arguments that devinstall hands to the application manager.
#include <string>
#include <vector>

namespace quorvix::devinstall {

// The install description looked for in the current folder.
inline constexpr const char* kInstallDescription = "install.ini";

// With arguments: each argument as it was given, unchanged. Without (or with
// empty ones only): the path of "install.ini" in currentFolder, as one
// argument; a folder that already ends with its separator (the root) keeps it
// before the one added.
std::vector<std::string> InstallArguments(const std::vector<std::string>& arguments, const std::string& currentFolder);

}  // namespace quorvix::devinstall
