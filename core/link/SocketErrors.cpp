/*
 * Translates errno values and getaddrinfo results into Windows Sockets error numbers. Lookup
 * failures that report EAI_SYSTEM are sent back through the errno table.
 */
#include "SocketErrors.h"

#include <netdb.h>

#include <cerrno>

namespace quorvix::socketerror {

namespace {

struct ErrnoEntry {
    int error;
    int32_t code;
};

// errno values on the left, the Windows Sockets number of the same meaning on
// the right. EPIPE is what Linux says where Windows reports a reset connection.
constexpr ErrnoEntry kErrnoTable[] = {
    {EINTR, kInterrupted},
    {EBADF, 10009},
    {EACCES, kAccess},
    {EPERM, kAccess},
    {EFAULT, kFault},
    {EINVAL, kInvalid},
    {EMFILE, 10024},
    {ENFILE, 10024},
    {EAGAIN, kWouldBlock},
    {EINPROGRESS, 10036},
    {EALREADY, 10037},
    {ENOTSOCK, kNotSocket},
    {EDESTADDRREQ, 10039},
    {EMSGSIZE, kMessageSize},
    {EPROTOTYPE, 10041},
    {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},
    {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047},
    {EADDRINUSE, kAddressInUse},
    {EADDRNOTAVAIL, kAddressNotAvail},
    {ENETDOWN, 10050},
    {ENETUNREACH, 10051},
    {ENETRESET, 10052},
    {ECONNABORTED, 10053},
    {ECONNRESET, kConnectionReset},
    {EPIPE, kConnectionReset},
    {ENOBUFS, 10055},
    {ENOMEM, 10055},
    {EISCONN, kIsConnected},
    {ENOTCONN, kNotConnected},
    {ESHUTDOWN, 10058},
    {ETOOMANYREFS, 10059},
    {ETIMEDOUT, kTimedOut},
    {ECONNREFUSED, kConnectionRefused},
    {ELOOP, 10062},
    {ENAMETOOLONG, 10063},
    {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},
};

}  // namespace

// A linear scan of the table in which the first match wins. Several errno values share a code:
// EPIPE and ECONNRESET both give 10054.
int32_t FromErrno(int error)
{
    // Zero has no table entry, so it is answered before the scan.
    if (error == 0) return kNone;
    for (const ErrnoEntry& entry : kErrnoTable) {
        if (entry.error == error) return entry.code;
    }
    return kSystemCallFailure;
}

int32_t FromLookup(int result)
{
    switch (result) {
        case 0:
            return kNone;
        case EAI_NONAME:
#ifdef EAI_NODATA
        // Not every system defines EAI_NODATA, so it joins the not-found group only where it
        // exists.
        case EAI_NODATA:
#endif
        case EAI_FAMILY:
            return kHostNotFound;
        case EAI_AGAIN:
            return kTryAgain;
        case EAI_SYSTEM:
            // The cause is in errno, which must still hold the lookup's value when it is read
            // here.
            return FromErrno(errno);
        default:
            // Any other lookup failure, such as EAI_FAIL or EAI_MEMORY, counts as unrecoverable.
            return kNoRecovery;
    }
}

}  // namespace quorvix::socketerror
