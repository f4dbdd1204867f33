#pragma once
// The login sessions of the machine and which of them a command for "the
// user" goes to. The real source asks sd-login; tests put a fake in its
// place, since build machines have no login manager.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvix::session {

struct LoginSession {
    std::string id;
    uid_t uid = 0;
    std::string seat;            // "seat0" for the console; empty for a remote session
    std::string sessionClass;    // "user", "greeter", ...
    std::string type;            // "x11", "wayland", "tty", ...
    bool bActive = false;        // in front of someone now
    std::string display;         // X display of the session, may be empty
    std::string waylandDisplay;  // socket name below the runtime folder, may be empty
    std::string runtimeDir;      // the user's runtime folder, may be empty
};

class ISessionSource {
public:
    virtual ~ISessionSource() = default;
    // Every session that is not closing, in the login manager's order.
    virtual std::vector<LoginSession> Sessions() = 0;
};

class LogindSessionSource final : public ISessionSource {
public:
    std::vector<LoginSession> Sessions() override;
};

// The session a command for the user is started in: the console's active
// session when a user works there at a desktop; otherwise the first other
// desktop session of a user, one that is active before one that is not.
// Login screens, text logins and root's sessions never count. Nothing when
// no user has a desktop session.
std::optional<LoginSession> ChooseSession(const std::vector<LoginSession>& sessions);

}  // namespace quorvix::session
