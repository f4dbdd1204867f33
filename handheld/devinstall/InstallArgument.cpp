#include "InstallArgument.h"

namespace quorvix::devinstall {

std::string InstallArgument(const std::vector<std::string>& arguments, const std::string& currentFolder)
{
    std::string text;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text += ' ';
        text += arguments[i];
    }
    if (!text.empty()) return text;
    return "\"" + currentFolder + "/" + kInstallDescription + "\"";
}

}  // namespace quorvix::devinstall
