// devinstall: starts the handheld's application manager with the install
// description in its own place and shows nothing, whatever happens; its exit
// code is 0 in every case.
#include <unistd.h>

#include <string>
#include <vector>

#include "AppManager.h"
#include "InstallArgument.h"

namespace {

std::string CurrentFolder()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (buffer.size() >= (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<std::string> appManager = quorvix::ceappmgr::FindAppManager();
    if (!appManager) return 0;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string argument = quorvix::devinstall::InstallArgument(arguments, CurrentFolder());
    quorvix::ceappmgr::ReplaceProcessWith(*appManager, argument);
    return 0;
}
