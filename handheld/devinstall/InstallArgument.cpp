/*
 * Returns the arguments unchanged if any is non-empty, else one path, currentFolder + "/" +
 * install.ini; an empty folder gives "/install.ini".
 */
#include "InstallArgument.h"

#include <algorithm>

namespace quorvix::devinstall {

std::vector<std::string> InstallArguments(const std::vector<std::string>& arguments, const std::string& currentFolder)
{
    if (std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) { return !a.empty(); }))
        return arguments;
    return {currentFolder + "/" + kInstallDescription};
}

}  // namespace quorvix::devinstall
