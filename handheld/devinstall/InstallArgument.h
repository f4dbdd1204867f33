#pragma once
// The argument text that devinstall hands to the application manager.
#include <string>
#include <vector>

namespace quorvix::devinstall {

// The install description looked for in the current folder.
inline constexpr const char* kInstallDescription = "install.ini";

// With arguments: the whole argument text as it was given (the arguments
// joined by single blanks), unchanged. Without: the path of "install.ini" in
// currentFolder, in double quotes; a folder that already ends with its
// separator (the root) keeps it before the one added.
std::string InstallArgument(const std::vector<std::string>& arguments, const std::string& currentFolder);

}  // namespace quorvix::devinstall
