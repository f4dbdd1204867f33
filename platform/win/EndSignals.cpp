#include "EndSignals.h"

#include "FileReplace.h"
#include "TempFolder.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace win {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The self-pipe: the handler writes the signal's number, the notifier
// reads it on the program's thread.
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_requested = 0;

void OnSignal(int signal)
{
    if (g_requested) {
        // Asked twice: whatever the program is doing, it ends now, and
        // leaves neither the half-written new file of a save beside its
        // document nor its private folder. The first request does not touch
        // them: the save it interrupts finishes before the program ends in
        // order, and the user's document is then the one they saved.
        quorvix::RemovePendingReplacements();
        RemoveTempFolderAtOnce();
        std::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    g_requested = 1;
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = saved;
}

struct Watch {
    QPointer<QSocketNotifier> notifier;
    std::function<void(int)> onEnd;
};

Watch& TheWatch()
{
    static Watch watch;
    return watch;
}

}  // namespace

void WatchEndSignals(QObject* context, std::function<void(int signal)> onEnd)
{
    Watch& watch = TheWatch();
    watch.onEnd = std::move(onEnd);
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    delete watch.notifier;
    watch.notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(watch.notifier, &QSocketNotifier::activated, watch.notifier, [] {
        unsigned char number = 0;
        int signal = 0;
        while (::read(g_pipe[0], &number, 1) == 1) signal = number;
        if (signal && TheWatch().onEnd) TheWatch().onEnd(signal);
    });

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

}  // namespace win
