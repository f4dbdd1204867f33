#include "SessionSource.h"

#include <systemd/sd-login.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace quorvix::session {

namespace {

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};
using CText = std::unique_ptr<char, FreeDeleter>;

bool IsFolder(const std::string& path)
{
    return !path.empty() && access(path.c_str(), F_OK) == 0;
}

}  // namespace

std::optional<ActiveSession> LogindSessionSource::ActiveSeatSession()
{
    char* rawSession = nullptr;
    uid_t uid = 0;
    if (sd_seat_get_active("seat0", &rawSession, &uid) < 0 || !rawSession) return std::nullopt;
    CText session(rawSession);

    // A login screen holds the seat too, but nobody sits behind it yet.
    char* sessionClass = nullptr;
    if (sd_session_get_class(session.get(), &sessionClass) < 0 || !sessionClass) return std::nullopt;
    const bool isUser = std::string(sessionClass) == "user";
    std::free(sessionClass);
    if (!isUser) return std::nullopt;

    ActiveSession result;
    result.uid = uid;
    char* text = nullptr;
    if (sd_session_get_type(session.get(), &text) >= 0 && text) {
        result.type = text;
        std::free(text);
    }
    text = nullptr;
    if (sd_session_get_display(session.get(), &text) >= 0 && text) {
        result.display = text;
        std::free(text);
    }
    const std::string runtime = "/run/user/" + std::to_string(uid);
    if (IsFolder(runtime)) {
        result.runtimeDir = runtime;
        // sd-login does not name the Wayland socket; compositors use the first one by convention.
        if (result.type == "wayland" && IsFolder(runtime + "/wayland-0")) result.waylandDisplay = "wayland-0";
    }
    return result;
}

}  // namespace quorvix::session
