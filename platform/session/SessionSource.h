#pragma once
// Where the active session of the console comes from. The real source asks
// sd-login about seat0; tests put a fake in its place, since build machines
// have no login manager.
#include <sys/types.h>

#include <optional>
#include <string>

namespace quorvix::session {

struct ActiveSession {
    uid_t uid = 0;
    std::string type;            // "x11", "wayland", "tty", ...
    std::string display;         // X display of the session, may be empty
    std::string waylandDisplay;  // socket name below the runtime folder, may be empty
    std::string runtimeDir;      // the user's runtime folder, may be empty
};

class ISessionSource {
public:
    virtual ~ISessionSource() = default;
    // The active session on seat0, or nothing when nobody is logged in there.
    virtual std::optional<ActiveSession> ActiveSeatSession() = 0;
};

class LogindSessionSource final : public ISessionSource {
public:
    std::optional<ActiveSession> ActiveSeatSession() override;
};

}  // namespace quorvix::session
