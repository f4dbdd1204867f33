#pragma once
// The account a command is started as: identity, groups and the clean
// environment it gets.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "SessionSource.h"

namespace quorvix::session {

struct SessionUser {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
    std::string name;
    std::string home;
    std::string shell;
    std::vector<std::string> environment;  // "NAME=value" entries
};

// The user of the session ChooseSession picks, with a clean environment for
// that session; nothing when no user has a desktop session or the account is
// unknown.
std::optional<SessionUser> FindSessionUser(ISessionSource& source);

// The account looked up by uid, with the clean environment of the given
// session (display variables empty when there is none).
std::optional<SessionUser> UserForSession(const LoginSession& session);

// The account running this process, with this process's own environment.
std::optional<SessionUser> CurrentUser();

// Gives up root for good: supplementary groups, group, then user, each
// checked, and a check that root cannot be taken back. False when any step
// failed; the caller must then not go on.
bool DropToUser(const SessionUser& user);

// Replaces this process's environment with the user's.
void AdoptEnvironment(const SessionUser& user);

// The value of NAME in an environment list, empty when not set.
std::string EnvironmentValue(const std::vector<std::string>& environment, const std::string& name);

}  // namespace quorvix::session
