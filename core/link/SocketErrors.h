#pragma once
// The device link reports failures with the Windows Sockets error numbers that
// its hosts and their messages were written against; every system error passes
// through this one table on its way into a socket's last error.
#include <cstdint>

namespace quorvix::socketerror {

inline constexpr int32_t kNone = 0;
inline constexpr int32_t kInterrupted = 10004;        // WSAEINTR
inline constexpr int32_t kAccess = 10013;             // WSAEACCES
inline constexpr int32_t kFault = 10014;              // WSAEFAULT
inline constexpr int32_t kInvalid = 10022;            // WSAEINVAL
inline constexpr int32_t kWouldBlock = 10035;         // WSAEWOULDBLOCK
inline constexpr int32_t kNotSocket = 10038;          // WSAENOTSOCK
inline constexpr int32_t kMessageSize = 10040;        // WSAEMSGSIZE
inline constexpr int32_t kAddressInUse = 10048;       // WSAEADDRINUSE
inline constexpr int32_t kAddressNotAvail = 10049;    // WSAEADDRNOTAVAIL
inline constexpr int32_t kConnectionReset = 10054;    // WSAECONNRESET
inline constexpr int32_t kIsConnected = 10056;        // WSAEISCONN
inline constexpr int32_t kNotConnected = 10057;       // WSAENOTCONN
inline constexpr int32_t kTimedOut = 10060;           // WSAETIMEDOUT
inline constexpr int32_t kConnectionRefused = 10061;  // WSAECONNREFUSED
inline constexpr int32_t kSystemCallFailure = 10107;  // WSASYSCALLFAILURE
inline constexpr int32_t kHostNotFound = 11001;       // WSAHOST_NOT_FOUND
inline constexpr int32_t kTryAgain = 11002;           // WSATRY_AGAIN
inline constexpr int32_t kNoRecovery = 11003;         // WSANO_RECOVERY

// The Windows Sockets number for a system errno value; an errno the table does
// not know becomes kSystemCallFailure.
int32_t FromErrno(int error);

// The Windows Sockets number for a getaddrinfo result (EAI_*).
int32_t FromLookup(int result);

}  // namespace quorvix::socketerror
