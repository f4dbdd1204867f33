// devinstall: starts the handheld's application manager with the install
// description as a process of its own and ends at once, without waiting for
// it. Its exit code is 0 in every case: what the manager makes of the
// installation is its own to tell. When the manager can't be started it says
// on standard error what is missing and where it is set, since nothing else
// would.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppManager.h"
#include "FullDisk.h"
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

// Why the program can't be run, in words; empty when nothing speaks against it.
std::string WhyNotStartable(const std::string& program)
{
    struct stat info {};
    if (::stat(program.c_str(), &info) != 0) return errno == ENOENT ? "does not exist" : std::strerror(errno);
    if (!S_ISREG(info.st_mode) || ::access(program.c_str(), X_OK) != 0) return "is not a program that can be run";
    return {};
}

void SayNotStarted(const std::string& program, const std::string& why, const std::string& settingsFile)
{
    std::fprintf(stderr, "devinstall: the application manager \"%s\" %s; it is set as %s in %s\n", program.c_str(),
                 why.c_str(), quorvix::ceappmgr::kAppManagerSetting, settingsFile.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    quorvix::FailWritesPastSizeLimit();
    std::string settingsFile;
    const std::optional<std::string> appManager = quorvix::ceappmgr::FindAppManager(&settingsFile);
    if (!appManager) {
        std::string files;
        for (const std::string& file : quorvix::ceappmgr::AppManagerSettingsFiles())
            files += (files.empty() ? "" : " or ") + file;
        std::fprintf(stderr, "devinstall: no application manager is set; set its path as %s in %s\n",
                     quorvix::ceappmgr::kAppManagerSetting, files.c_str());
        return 0;
    }
    if (const std::string why = WhyNotStartable(*appManager); !why.empty()) {
        SayNotStarted(*appManager, why, settingsFile);
        return 0;
    }
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!quorvix::ceappmgr::StartAppManager(*appManager,
                                            quorvix::devinstall::InstallArguments(arguments, CurrentFolder())))
        SayNotStarted(*appManager, "can not be started", settingsFile);
    return 0;
}
