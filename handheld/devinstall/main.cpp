// devinstall: starts the handheld's application manager with the install
// description as a process of its own and ends at once, without waiting for
// it. It shows nothing, whatever happens, and its exit code is 0 in every
// case: what the manager makes of the installation is its own to tell.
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
    quorvix::ceappmgr::StartAppManager(*appManager, quorvix::devinstall::InstallArguments(arguments, CurrentFolder()));
    return 0;
}
