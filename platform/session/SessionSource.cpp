/*
 * Lists the machine's login sessions through sd-login and picks the one a user command belongs in.
 * LogindSessionSource::Sessions builds one LoginSession per session id, filling its text fields
 * through SessionText and its runtime folder from /run/user/<uid>. ChooseSession then filters
 * those records with IsUsersDesktop and ranks them by seat and activity.
 */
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

constexpr const char* kConsoleSeat = "seat0";

bool IsFolder(const std::string& path)
{
    // Only existence is tested, so any file, folder or socket at that path counts.
    return !path.empty() && access(path.c_str(), F_OK) == 0;
}

// One of sd-login's text answers about a session; empty when it has none.
std::string SessionText(int (*query)(const char*, char**), const char* session)
{
    char* text = nullptr;
    // A failed query and a null answer both give an empty string, so a missing seat or display
    // reads as empty.
    if (query(session, &text) < 0 || !text) return {};
    const CText owned(text);
    return owned.get();
}

bool IsUsersDesktop(const LoginSession& session)
{
    return session.sessionClass == "user" && session.uid != 0 &&
           (session.type == "x11" || session.type == "wayland" || session.type == "mir");
}

}  // namespace

std::vector<LoginSession> LogindSessionSource::Sessions()
{
    std::vector<LoginSession> result;
    char** ids = nullptr;
    const int count = sd_get_sessions(&ids);
    if (count < 0 || !ids) return result;
    for (int i = 0; i < count; ++i) {
        // Owned from here, so each id is freed even when its session is skipped below; the array
        // itself is freed after the loop.
        const CText id(ids[i]);
        LoginSession session;
        session.id = id.get();
        if (sd_session_get_uid(id.get(), &session.uid) < 0) continue;
        if (SessionText(sd_session_get_state, id.get()) == "closing") continue;
        session.seat = SessionText(sd_session_get_seat, id.get());
        session.sessionClass = SessionText(sd_session_get_class, id.get());
        session.type = SessionText(sd_session_get_type, id.get());
        session.bActive = sd_session_is_active(id.get()) > 0;
        session.display = SessionText(sd_session_get_display, id.get());
        const std::string runtime = "/run/user/" + std::to_string(session.uid);
        if (IsFolder(runtime)) {
            session.runtimeDir = runtime;
            // sd-login does not name the Wayland socket; compositors use the first one by convention.
            if (session.type == "wayland" && IsFolder(runtime + "/wayland-0")) session.waylandDisplay = "wayland-0";
        }
        result.push_back(std::move(session));
    }
    std::free(ids);
    return result;
}

std::optional<LoginSession> ChooseSession(const std::vector<LoginSession>& sessions)
{
    for (const LoginSession& session : sessions)
        if (session.seat == kConsoleSeat && session.bActive && IsUsersDesktop(session)) return session;
    // Example: an inactive console desktop and an active remote desktop; the first loop finds
    // neither, and the active pass returns the remote one.
    for (const bool active : {true, false})
        for (const LoginSession& session : sessions)
            if (session.bActive == active && IsUsersDesktop(session)) return session;
    return std::nullopt;
}

}  // namespace quorvix::session
