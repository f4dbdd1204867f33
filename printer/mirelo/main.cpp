// Mirelo: started by the virtual printer's port once per job, with the job
// on standard input. Exit code 1: an output was made and handed off; 0: the
// job failed.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "DetachedStart.h"
#include "FullDisk.h"
#include "Ghostscript.h"
#include "JobCancel.h"
#include "PrintJob.h"
#include "SessionUser.h"

namespace {

using quorvix::session::SessionUser;

// Programs started for a job look for their files beside Mirelo.
void SetCurrentDirToModule()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.native().size() > 4095) return;
    std::filesystem::current_path(self.parent_path(), error);
}

// The notification program of the desktop session; the message never waits
// for the user, so a job ends whether or not anyone is there to see it.
constexpr const char* kNotifier = "notify-send";

void Report(const std::optional<SessionUser>& user, const char* urgency, const std::string& caption,
            const std::string& text)
{
    std::fprintf(stderr, "mirelo: %s: %s\n", caption.c_str(), text.c_str());
    if (user)
        quorvix::session::StartDetached(
            {kNotifier, std::string("--urgency=") + urgency, "--app-name=Mirelo", caption, text}, *user);
}

}  // namespace

int main()
{
    // A job too large for the spool's file-size limit fails as on a full
    // disk, and is cleared away, instead of ending Mirelo in the middle.
    quorvix::FailWritesPastSizeLimit();
    // From the start: a job cancelled at any point leaves nothing behind.
    const quorvix::printer::CancelOnSignals cancel;
    SetCurrentDirToModule();

    std::optional<SessionUser> user;
    if (geteuid() == 0 || getuid() == 0) {
        // A spooler runs its back ends as root: the job belongs to the user at
        // the console, or else to a user's desktop elsewhere, and is done with
        // that user's rights.
        quorvix::session::LogindSessionSource source;
        user = quorvix::session::FindSessionUser(source);
        if (user) {
            if (!quorvix::session::DropToUser(*user)) {
                std::fprintf(stderr, "mirelo: can not change to the user %s; the job is not handled\n",
                             user->name.c_str());
                return quorvix::printer::kJobFailed;
            }
            quorvix::session::AdoptEnvironment(*user);
        } else {
            // Nobody to show it to: the job is still converted and kept where
            // the settings of the account the spooler chose say.
            std::fprintf(stderr, "mirelo: nobody is logged in to a desktop\n");
        }
    } else {
        user = quorvix::session::CurrentUser();
    }

    quorvix::printer::JobContext context;
    context.inputFd = 0;
    context.convert = quorvix::printer::RunGhostscript;
    if (user) {
        context.start = [&user](const std::vector<std::string>& arguments) {
            return quorvix::session::StartDetached(arguments, *user);
        };
    }
    context.showError = [&user](const std::string& caption, const std::string& text) {
        Report(user, "critical", caption, text);
    };
    context.showNote = [&user](const std::string& caption, const std::string& text) {
        Report(user, "normal", caption, text);
    };
    return quorvix::printer::RunJob(context);
}
