#pragma once
// A spooler cancels a job by ending its back end with SIGTERM; SIGINT and
// SIGHUP (a terminal's interrupt, a lost session) end it alike. Mirelo then
// stops Ghostscript, removes what the job made and ends as a failed job. The
// signal handler only notes the request, which the job's steps look for
// (waits take the descriptor below, so none sleeps through it).
#include <signal.h>

#include <chrono>

namespace quorvix::printer {

// Catches the three signals while it lives (one that the starter of the
// process ignores stays ignored), and restores their earlier handling after.
class CancelOnSignals {
public:
    CancelOnSignals();
    ~CancelOnSignals();
    CancelOnSignals(const CancelOnSignals&) = delete;
    CancelOnSignals& operator=(const CancelOnSignals&) = delete;

private:
    struct sigaction m_previous[3]{};
    bool m_caught[3] = {};
};

// True once one of the signals came while a CancelOnSignals lived.
bool CancelRequested();

// A descriptor that becomes readable once the job is cancelled; -1 while no
// CancelOnSignals lives.
int CancelFd();

// Waits up to the time given; true when the job is cancelled by then.
bool WaitForCancel(std::chrono::milliseconds time);

// The three signals, to block around a fork.
sigset_t CancelSignalSet();

// In a child just forked: the signals that the job catches end the child
// again, as by default.
void DefaultCancelSignals();

}  // namespace quorvix::printer
