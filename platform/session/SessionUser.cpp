/*
 * Turns a uid into a SessionUser by reading the password database and the group list, then
 * attaches an environment: a fresh one built from a chosen login session, or this process's own.
 * DropToUser and AdoptEnvironment apply such a record to the running process, and EnvironmentValue
 * reads entries back out of its list.
 */
#include "SessionUser.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace quorvix::session {

namespace {

constexpr const char* kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

std::optional<SessionUser> LookUp(uid_t uid)
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may give -1 when there is no limit; 16384 bytes is then the first try, and each
    // ERANGE doubles the buffer up to 1 MiB.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (!found) return std::nullopt;

    SessionUser user;
    user.uid = found->pw_uid;
    user.gid = found->pw_gid;
    user.name = found->pw_name ? found->pw_name : "";
    user.home = found->pw_dir ? found->pw_dir : "";
    user.shell = found->pw_shell ? found->pw_shell : "";

    int count = 32;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    while (getgrouplist(user.name.c_str(), user.gid, groups.data(), &count) < 0) {
        // A failed getgrouplist stores the needed count; a count no larger than the buffer, or
        // above 65536, cannot be met by growing, so the lookup fails.
        if (count <= static_cast<int>(groups.size()) || count > 65536) return std::nullopt;
        groups.resize(static_cast<std::size_t>(count));
    }
    // On success count holds the real number of groups, trimming the 32 slots of the first try.
    groups.resize(static_cast<std::size_t>(count));
    user.groups = std::move(groups);
    return user;
}

}  // namespace

std::optional<SessionUser> UserForSession(const LoginSession& session)
{
    auto user = LookUp(session.uid);
    if (!user) return std::nullopt;
    auto& env = user->environment;
    env.push_back("HOME=" + user->home);
    env.push_back("USER=" + user->name);
    env.push_back("LOGNAME=" + user->name);
    // An empty login shell in the account becomes /bin/sh.
    env.push_back("SHELL=" + (user->shell.empty() ? std::string("/bin/sh") : user->shell));
    env.push_back(std::string("PATH=") + kDefaultPath);
    if (!session.runtimeDir.empty()) {
        env.push_back("XDG_RUNTIME_DIR=" + session.runtimeDir);
        if (access((session.runtimeDir + "/bus").c_str(), F_OK) == 0)
            env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + session.runtimeDir + "/bus");
    }
    if (!session.display.empty()) env.push_back("DISPLAY=" + session.display);
    if (!session.waylandDisplay.empty()) env.push_back("WAYLAND_DISPLAY=" + session.waylandDisplay);
    return user;
}

std::optional<SessionUser> FindSessionUser(ISessionSource& source)
{
    const auto session = ChooseSession(source.Sessions());
    if (!session) return std::nullopt;
    return UserForSession(*session);
}

std::optional<SessionUser> CurrentUser()
{
    auto user = LookUp(getuid());
    if (!user) return std::nullopt;
    for (char** entry = environ; entry && *entry; ++entry) user->environment.emplace_back(*entry);
    return user;
}

bool DropToUser(const SessionUser& user)
{
    if (user.uid == 0) return false;
    // Groups and gid are set while still privileged, because after setuid the process could no
    // longer change them.
    if (setgroups(user.groups.size(), user.groups.data()) != 0) return false;
    if (setgid(user.gid) != 0 || getgid() != user.gid || getegid() != user.gid) return false;
    if (setuid(user.uid) != 0 || getuid() != user.uid || geteuid() != user.uid) return false;
    // A partial drop would leave the saved set-user-id at root.
    if (setuid(0) == 0) return false;
    return true;
}

void AdoptEnvironment(const SessionUser& user)
{
    clearenv();
    for (const auto& entry : user.environment) {
        const auto eq = entry.find('=');
        // Entries without '=' or with an empty name are skipped; "A=b=c" sets A to "b=c".
        if (eq == std::string::npos || eq == 0) continue;
        setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
}

std::string EnvironmentValue(const std::vector<std::string>& environment, const std::string& name)
{
    const std::string prefix = name + "=";
    // The '=' in the prefix keeps PATH from matching PATHX=...; the first match wins, and an unset
    // name and an empty value both give an empty string.
    for (const auto& entry : environment)
        if (entry.compare(0, prefix.size(), prefix) == 0) return entry.substr(prefix.size());
    return {};
}

}  // namespace quorvix::session
