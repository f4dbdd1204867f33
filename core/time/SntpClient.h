#pragma once
// One SNTP exchange over UDP: the client's request, the server's reply and the
// checks a reply must pass before its time is believed. A stray, truncated or
// forged datagram must never stamp a signature, so every reply goes through
// ParseSntpReply, the one function that reads reply bytes.
#include "FileBytes.h"
#include "NtpTime.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvix {

inline constexpr uint16_t kSntpPort = 123;
inline constexpr std::size_t kSntpRequestSize = 48;
inline constexpr std::size_t kSntpReplyBufferSize = 68;
// Leap indicator 0, version 3, mode 3 (client).
inline constexpr uint8_t kSntpRequestFlags = 0x1B;
inline constexpr uint32_t kSntpDefaultTimeoutMs = 5000;

// What one exchange yielded.
struct SntpResult {
    int m_nLeapIndicator = 0;
    int m_nStratum = 0;
    CNtpTime m_originateTime;
    CNtpTime m_receiveTime;
    CNtpTime m_transmitTime;
    CNtpTime m_destinationTime;
    // Seconds to add to the local clock to get the server's time.
    double m_dLocalClockOffset = 0.0;
    // The local clock when the reply became readable, whole (not reduced to
    // an era), so the server's time can be told as a full date.
    std::chrono::system_clock::time_point m_destinationClock;
};

// Why a reply was refused.
enum class SntpReplyError {
    kNone,
    kTooShort,
    kNotServerMode,
    kBadVersion,
    kUnsynchronized,  // leap indicator 3
    kBadStratum,
    kNoTransmitTime,  // none, or less than a second past the start of the era
    kNoReceiveTime,   // the same, for the receive time
    kOriginateMismatch,
    kBeforeBuild,  // the receive or transmit time is earlier than this program's build
};

// No time server's time earlier than this can be right: the time of the
// newest change of the source this program was built from. A server whose
// clock was never set answers with one.
std::chrono::system_clock::time_point EarliestServerTime();

// Reads a reply to the request sent at `sent` that became readable at
// `destination` (the local clock). Fills `result` only when the reply passes
// every check. The server's times are taken in the era nearest the local
// clock (CNtpTime::ToTimePoint).
SntpReplyError ParseSntpReply(std::span<const uint8_t> bytes, const CNtpTime& sent,
                              std::chrono::system_clock::time_point destination, SntpResult& result);

// The 48-byte request carrying `transmit` as its transmit time.
void BuildSntpRequest(const CNtpTime& transmit, uint8_t (&packet)[kSntpRequestSize]);

// An IPv4 datagram socket that closes itself.
class CSntpSocket {
public:
    bool Create();
    // A dotted address, or the first IPv4 address the host name resolves to.
    bool Connect(std::string_view host, uint16_t port);
    bool Send(const void* buffer, std::size_t length);
    // recv's result: the byte count, or -1.
    long Receive(void* buffer, std::size_t size);
    // False when the wait itself fails; otherwise whether the socket became
    // readable within the time.
    bool WaitReadable(bool& readable, uint32_t milliseconds);
    void Close();

    // The Windows Sockets number of the last failure.
    int32_t GetLastError() const { return m_nLastError; }

private:
    FileDescriptor m_socket;
    int32_t m_nLastError = 0;
};

class CSntpClient {
public:
    CSntpClient() = default;
    virtual ~CSntpClient() = default;

    // TRUE when the server answered with a reply that passed every check;
    // otherwise GetLastError says why (WSAETIMEDOUT after silence).
    bool GetServerTime(std::string_view host, SntpResult& result, uint16_t port = kSntpPort);

    void SetTimeout(uint32_t milliseconds) { m_dwTimeout = milliseconds; }
    uint32_t GetTimeout() const { return m_dwTimeout; }
    int32_t GetLastError() const { return m_nLastError; }
    SntpReplyError GetReplyError() const { return m_replyError; }

private:
    std::chrono::system_clock::time_point ClockNow() const;

    uint32_t m_dwTimeout = kSntpDefaultTimeoutMs;
    int32_t m_nLastError = 0;
    SntpReplyError m_replyError = SntpReplyError::kNone;
};

}  // namespace quorvix
