#include "DetachedStart.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "FileBytes.h"

namespace quorvix::session {

namespace {

constexpr const char* kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

std::vector<std::string> Candidates(const std::string& program, const std::vector<std::string>& environment)
{
    if (program.find('/') != std::string::npos) return {program};
    std::string path = EnvironmentValue(environment, "PATH");
    if (path.empty()) path = kDefaultPath;
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        const std::string folder = path.substr(start, end - start);
        // An empty entry would mean the current folder; never search it.
        if (!folder.empty() && folder.front() == '/') result.push_back(folder + "/" + program);
        start = end + 1;
    }
    return result;
}

std::vector<char*> CPointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs in the forked child: takes the user's identity and stays in the
// caller's folder, where a program named relative to it is found; the user's
// home, else "/", when the user may not enter it. 0 or the errno that
// stopped it.
int BecomeUser(const SessionUser& user)
{
    if (geteuid() == 0 || getuid() == 0) {
        if (user.uid == 0) return EPERM;
        if (setgroups(user.groups.size(), user.groups.data()) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0 ||
            getuid() != user.uid || geteuid() != user.uid || setuid(0) == 0)
            return EPERM;
    } else if (getuid() != user.uid) {
        return EPERM;
    }
    if (access(".", X_OK) == 0) return 0;
    if (user.home.empty() || chdir(user.home.c_str()) != 0) {
        if (chdir("/") != 0) return errno;
    }
    return 0;
}

// Runs in the forked child: only async-signal-safe calls from here on. With a
// user, the program runs as that user with its standard streams on
// /dev/null; without, it stays who the caller is, on the caller's standard
// streams.
[[noreturn]] void BecomeProgram(int reportFd, const SessionUser* user, const std::vector<std::string>& candidates,
                                char* const* argv, char* const* envp)
{
    int error = 0;
    if (setsid() < 0) {
        // Already a group leader; the program still must not die with us.
    }
    if (user) {
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull < 0 || dup2(devNull, 0) < 0 || dup2(devNull, 1) < 0 || dup2(devNull, 2) < 0) {
            error = errno;
            goto fail;
        }
    }
    // Nothing but the report pipe outlives the exec; /dev/null's own
    // descriptor and the parent's end of the pipe go with the rest.
    if (reportFd > 3) close_range(3, static_cast<unsigned>(reportFd) - 1, 0);
    close_range(static_cast<unsigned>(reportFd) + 1, ~0u, 0);

    if (user && (error = BecomeUser(*user)) != 0) goto fail;
    // A second fork leaves the program to init, so nobody has to wait for it.
    switch (fork()) {
        case -1:
            error = errno;
            goto fail;
        case 0:
            break;
        default:
            _exit(0);
    }
    error = ENOENT;
    for (const auto& candidate : candidates) {
        execve(candidate.c_str(), argv, envp);
        error = errno;
        if (error != ENOENT && error != EACCES && error != ENOTDIR) break;
    }
fail:
    (void)!write(reportFd, &error, sizeof error);
    _exit(127);
}

bool Start(const std::vector<std::string>& arguments, const SessionUser* user, std::vector<std::string> environment)
{
    if (arguments.empty() || arguments.front().empty()) return false;
    // Everything the child needs is built before the fork.
    const auto candidates = Candidates(arguments.front(), environment);
    if (candidates.empty()) return false;
    auto argTexts = arguments;
    const auto argv = CPointers(argTexts);
    const auto envp = CPointers(environment);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const FileDescriptor reportRead(report[0]);
    FileDescriptor reportWrite(report[1]);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) BecomeProgram(reportWrite.Get(), user, candidates, argv.data(), envp.data());
    // Our copy of the write end must go, or the read below never sees the
    // end of the pipe.
    reportWrite = FileDescriptor();
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes on a successful exec; a failure writes its error first.
    int error = 0;
    ssize_t got;
    do {
        got = read(reportRead.Get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool StartDetached(const std::vector<std::string>& arguments, const SessionUser& user)
{
    return Start(arguments, &user, user.environment);
}

bool StartDetachedAsCaller(const std::vector<std::string>& arguments)
{
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) environment.emplace_back(*entry);
    return Start(arguments, nullptr, std::move(environment));
}

}  // namespace quorvix::session
