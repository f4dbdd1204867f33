/*
 * Turns SIGTERM, SIGINT and SIGHUP into a cancel request: the handler sets a flag and writes one
 * byte to a non-blocking self-pipe. CancelRequested reads the flag, and WaitForCancel polls the
 * pipe so a wait ends at the signal. The state is global so the handler can reach it; a
 * CancelOnSignals sets it up and its destructor clears it.
 */
#include "JobCancel.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace quorvix::printer {

namespace {

constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t g_requested = 0;
int g_readFd = -1;
int g_writeFd = -1;
// A child forked before it becomes another program runs the handler too; the
// request is only ever the job's own.
pid_t g_owner = 0;

void OnCancelSignal(int)
{
    if (::getpid() != g_owner) return;
    // errno is restored because the write may change it under the interrupted code.
    const int saved = errno;
    g_requested = 1;
    if (g_writeFd >= 0) {
        // The pipe is non-blocking, so a full pipe makes this write fail rather than hang the
        // handler; the flag is already set.
        const char byte = 1;
        (void)!::write(g_writeFd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

CancelOnSignals::CancelOnSignals()
{
    int fds[2];
    // Without a pipe the descriptors stay -1 and WaitForCancel sleeps instead.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_readFd = fds[0];
        g_writeFd = fds[1];
    }
    g_owner = ::getpid();
    g_requested = 0;
    struct sigaction action {};
    action.sa_handler = OnCancelSignal;
    sigemptyset(&action.sa_mask);
    // Blocking all three during the handler keeps it from running inside itself.
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        // m_caught stays false for an ignored signal, so the destructor leaves it alone.
        if (::sigaction(kSignals[i], nullptr, &m_previous[i]) != 0 || m_previous[i].sa_handler == SIG_IGN) continue;
        m_caught[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

CancelOnSignals::~CancelOnSignals()
{
    for (int i = 0; i < 3; ++i)
        if (m_caught[i]) ::sigaction(kSignals[i], &m_previous[i], nullptr);
    if (g_readFd >= 0) ::close(g_readFd);
    if (g_writeFd >= 0) ::close(g_writeFd);
    g_readFd = g_writeFd = -1;
    g_requested = 0;
}

bool CancelRequested()
{
    return g_requested != 0;
}

int CancelFd()
{
    return g_readFd;
}

bool WaitForCancel(std::chrono::milliseconds time)
{
    if (CancelRequested()) return true;
    if (g_readFd < 0) {
        std::this_thread::sleep_for(time);
    } else {
        // The byte is never read, so the descriptor stays readable for every later wait.
        pollfd cancel{g_readFd, POLLIN, 0};
        ::poll(&cancel, 1, static_cast<int>(time.count()));
    }
    return CancelRequested();
}

sigset_t CancelSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals) sigaddset(&set, signal);
    return set;
}

void DefaultCancelSignals()
{
    for (const int signal : kSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnCancelSignal)
            ::signal(signal, SIG_DFL);
    }
}

}  // namespace quorvix::printer
