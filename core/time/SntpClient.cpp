#include "SntpClient.h"

#include "Clock.h"
#include "SocketErrors.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quorvix {
namespace {

namespace se = socketerror;

constexpr std::size_t kOriginateOffset = 24;
constexpr std::size_t kReceiveOffset = 32;
constexpr std::size_t kTransmitOffset = 40;
constexpr int kServerMode = 4;

}  // namespace

SntpReplyError ParseSntpReply(std::span<const uint8_t> bytes, const CNtpTime& sent,
                              std::chrono::system_clock::time_point destinationClock, SntpResult& result)
{
    const CNtpTime destination = CNtpTime::FromTimePoint(destinationClock);
    if (bytes.size() < kSntpRequestSize) return SntpReplyError::kTooShort;
    const uint8_t flags = bytes[0];
    const int leap = flags >> 6;
    const int version = (flags >> 3) & 0x7;
    const int mode = flags & 0x7;
    const int stratum = bytes[1];
    if (mode != kServerMode) return SntpReplyError::kNotServerMode;
    if (version < 1 || version > 4) return SntpReplyError::kBadVersion;
    if (leap == 3) return SntpReplyError::kUnsynchronized;
    if (stratum < 1 || stratum > 15) return SntpReplyError::kBadStratum;
    const CNtpTime originate = CNtpTime::FromBytes(bytes.data() + kOriginateOffset);
    const CNtpTime receive = CNtpTime::FromBytes(bytes.data() + kReceiveOffset);
    const CNtpTime transmit = CNtpTime::FromBytes(bytes.data() + kTransmitOffset);
    // A server whose clock was never set counts from the start of the era: a
    // time less than a second past it is no time at all, and read as one of
    // this era it would be February 2036.
    if (transmit.GetSeconds() == 0) return SntpReplyError::kNoTransmitTime;
    if (receive.GetSeconds() == 0) return SntpReplyError::kNoReceiveTime;
    // The server echoes our transmit time: anything else answers another
    // request, or none.
    if (originate != sent) return SntpReplyError::kOriginateMismatch;
    // A count from an era's start that the nearest era leaves before this
    // program existed is a clock never set, or set back: no time at all.
    const auto earliest = EarliestServerTime();
    if (receive.ToTimePoint(destinationClock) < earliest || transmit.ToTimePoint(destinationClock) < earliest)
        return SntpReplyError::kBeforeBuild;

    result.m_nLeapIndicator = leap;
    result.m_nStratum = stratum;
    result.m_originateTime = originate;
    result.m_receiveTime = receive;
    result.m_transmitTime = transmit;
    result.m_destinationTime = destination;
    // Differences modulo the era: true ones while the server's times lie
    // within 68 years of the local clock, as every time after the build does
    // of a clock that was ever set.
    result.m_dLocalClockOffset = (receive.Difference(originate) + transmit.Difference(destination)) / 2.0;
    result.m_destinationClock = destinationClock;
    return SntpReplyError::kNone;
}

void BuildSntpRequest(const CNtpTime& transmit, uint8_t (&packet)[kSntpRequestSize])
{
    std::memset(packet, 0, sizeof packet);
    packet[0] = kSntpRequestFlags;
    transmit.ToBytes(packet + kTransmitOffset);
}

bool CSntpSocket::Create()
{
    m_socket = FileDescriptor(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!m_socket.IsOpen()) {
        m_nLastError = se::FromErrno(errno);
        return false;
    }
    return true;
}

bool CSntpSocket::Connect(std::string_view host, uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    const std::string name(host);
    if (::inet_pton(AF_INET, name.c_str(), &address.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        const int lookup = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
        if (lookup != 0 || found == nullptr) {
            m_nLastError = lookup != 0 ? se::FromLookup(lookup) : se::kHostNotFound;
            return false;
        }
        address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }
    if (::connect(m_socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        m_nLastError = se::FromErrno(errno);
        return false;
    }
    return true;
}

bool CSntpSocket::Send(const void* buffer, std::size_t length)
{
    if (::send(m_socket.Get(), buffer, length, MSG_NOSIGNAL) < 0) {
        m_nLastError = se::FromErrno(errno);
        return false;
    }
    return true;
}

long CSntpSocket::Receive(void* buffer, std::size_t size)
{
    const ssize_t received = ::recv(m_socket.Get(), buffer, size, 0);
    if (received < 0) m_nLastError = se::FromErrno(errno);
    return static_cast<long>(received);
}

bool CSntpSocket::WaitReadable(bool& readable, uint32_t milliseconds)
{
    readable = false;
    pollfd entry{m_socket.Get(), POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            m_nLastError = se::FromErrno(errno);
            return false;
        }
        // An error pending on the socket (a refused port) also wakes poll;
        // the receive then reports it.
        readable = ready > 0;
        return true;
    }
}

void CSntpSocket::Close()
{
    m_socket = FileDescriptor();
}

namespace {

class SystemClock final : public IClock {
public:
    std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
};

}  // namespace

IClock& IClock::Production()
{
    static SystemClock clock;
    return clock;
}

std::chrono::system_clock::time_point CSntpClient::ClockNow() const
{
    return Seam<IClock>::Get().Now();
}

bool CSntpClient::GetServerTime(std::string_view host, SntpResult& result, uint16_t port)
{
    m_replyError = SntpReplyError::kNone;
    CSntpSocket socket;
    if (!socket.Create() || !socket.Connect(host, port)) {
        m_nLastError = socket.GetLastError();
        return false;
    }
    // The reply must echo this value, so it is never the zero that a server
    // which ignores the request would echo as well.
    CNtpTime sent = CNtpTime::FromTimePoint(ClockNow());
    if (sent.GetValue() == 0) sent = CNtpTime(0, 1);
    uint8_t request[kSntpRequestSize];
    BuildSntpRequest(sent, request);
    if (!socket.Send(request, sizeof request)) {
        m_nLastError = socket.GetLastError();
        return false;
    }
    bool readable = false;
    if (!socket.WaitReadable(readable, m_dwTimeout) || !readable) {
        m_nLastError = se::kTimedOut;
        return false;
    }
    const auto destinationClock = ClockNow();
    uint8_t reply[kSntpReplyBufferSize] = {};
    const long received = socket.Receive(reply, sizeof reply);
    if (received <= 0) {
        m_nLastError = received < 0 ? socket.GetLastError() : se::kConnectionReset;
        return false;
    }
    SntpResult parsed;
    m_replyError = ParseSntpReply(std::span<const uint8_t>(reply, static_cast<std::size_t>(received)), sent,
                                  destinationClock, parsed);
    if (m_replyError != SntpReplyError::kNone) {
        m_nLastError = se::kNoRecovery;
        return false;
    }
    result = parsed;
    m_nLastError = se::kNone;
    return true;
}

}  // namespace quorvix
