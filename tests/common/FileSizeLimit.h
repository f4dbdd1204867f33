#pragma once
// While it lives, no file this process writes may grow beyond a few bytes,
// as on a full disk. It leaves SIGXFSZ alone: the test program ignores it
// first thing, as every program of the suite does, so a write past the limit
// fails in the code under test exactly as it would in the program.
#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t maxBytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = maxBytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // false when the limit could not be set; the test then proves nothing.
    bool IsSet() const { return m_set; }

    // For a child about to run a program of the suite (between fork and exec;
    // only async-signal-safe calls): the limit, and SIGXFSZ back at its
    // default, which ends a program that does not ignore it itself.
    static bool SetInChild(rlim_t maxBytes)
    {
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit limited{};
        if (::getrlimit(RLIMIT_FSIZE, &limited) != 0) return false;
        limited.rlim_cur = maxBytes;
        return ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }

private:
    rlimit m_saved{};
    bool m_set = false;
};
