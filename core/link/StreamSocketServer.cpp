// The members of CStreamSocket that only the pad uses: it listens, takes over
// accepted connections and sends lines.
#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "SocketErrors.h"
#include "StreamSocket.h"

namespace se = quorvix::socketerror;

namespace quorvix {

bool CStreamSocket::Listen(uint32_t port, int32_t backlog, std::string_view address)
{
    // Listen needs the wake descriptor, so the socket must have been created first.
    if (!IsStarted()) return false;
    // Threads that ended on their own are joined and their retired handles closed before this
    // socket is bound again.
    JoinEndedThreads();
    CloseRetired();
    const SocketHandle s = CurrentSocket();
    if (s == kInvalidSocket) {
        m_lastError = se::kNotSocket;
        return false;
    }
    // kConnected and kListening both rank above kCreated, so a socket already in use is refused.
    if (m_state > kCreated) {
        m_lastError = se::kIsConnected;
        return false;
    }
    if (port > 0xFFFF) {
        m_lastError = se::kInvalid;
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(port));
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // With no address the socket binds to every address; text that is not dotted IPv4 fails with
    // kInvalid.
    if (!address.empty() && ::inet_pton(AF_INET, std::string(address).c_str(), &local.sin_addr) != 1) {
        m_lastError = se::kInvalid;
        return false;
    }
    // A pad restarted right after a connection ended must get its port back.
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        m_lastError = se::FromErrno(errno);
        return false;
    }
    // The address is read back so that asking for port 0 still leaves GetLocalPort with the port
    // the system chose; it is stored under m_lock because other threads read it.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&bound), &length);
    {
        std::lock_guard lock(m_lock);
        m_local = bound;
        m_boundPort = ntohs(bound.sin_port);
    }
    // A datagram socket has no listen or accept step; the receive thread takes datagrams on the
    // bound socket directly.
    if (m_type == kUdp) {
        m_state = kListening;
        m_bDestinationKnown = false;
        StartReceiveThread();
        return true;
    }
    if (::listen(s, backlog) != 0) {
        m_lastError = se::FromErrno(errno);
        return false;
    }
    // The accept thread waits in poll; a caller that vanishes before accept
    // must not leave it blocked in accept.
    ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) | O_NONBLOCK);
    m_state = kListening;
    StartAcceptThread();
    return true;
}

// Only an IPv4 peer on a started socket is taken over; any other descriptor is shut down and
// closed here.
void CStreamSocket::AcceptConnection(FileDescriptor s)
{
    if (!s.IsOpen()) return;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (!IsStarted() || ::getpeername(s.Get(), reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        peer.sin_family != AF_INET) {
        ShutAndClose(std::move(s));
        return;
    }
    // The older connection and its thread are gone before the new one is
    // taken on, so the ending thread never acts on the newer connection.
    Close();
    JoinEndedThreads();
    ClearQueue();
    if (m_receiveSize == 0) m_receiveSize = kTcpReceiveSize;
    // The send time-out is set before the handle is published, so the first Send already obeys it.
    ApplySendTimeout(s.Get());
    {
        // The handle, type, peer and state change together under m_lock, so the socket threads
        // never see a mix of the old and the new connection.
        std::lock_guard lock(m_lock);
        m_socket = std::move(s);
        m_type = kTcp;
        m_remote = peer;
        m_state = kConnected;
    }
    StartReceiveThread();
}

int32_t CStreamSocket::Send(const void* data, int32_t length)
{
    if (!IsStarted()) return -1;
    const int32_t state = m_state;
    // The state order makes kConnected and kListening the only states that may send, and a
    // listening TCP socket has no peer to send to.
    if (state < kConnected || (m_type == kTcp && state == kListening)) {
        m_lastError = se::kNotConnected;
        return -1;
    }
    if (data == nullptr || length < 1) {
        m_lastError = se::kFault;
        return -1;
    }
    const SocketHandle s = CurrentSocket();
    const char* bytes = static_cast<const char*>(data);
    if (m_type == kTcp) {
        int32_t sent = 0;
        // send may take only part of the buffer, so it loops until every byte is gone;
        // MSG_NOSIGNAL makes a vanished peer fail with an error rather than a signal.
        while (sent < length) {
            const ssize_t n = ::send(s, bytes + sent, static_cast<std::size_t>(length - sent), MSG_NOSIGNAL);
            if (n < 0) {
                const int error = errno;
                if (error == EINTR) continue;
                // The send time-out ran out: the peer has stopped reading.
                m_lastError = error == EAGAIN ? se::kTimedOut : se::FromErrno(error);
                return -1;
            }
            sent += static_cast<int32_t>(n);
        }
        return length;
    }
    if (m_type != kUdp) return 0;
    // Zero means nothing was sent because no destination is known yet.
    if (!m_bDestinationKnown) return 0;
    sockaddr_in to{};
    {
        std::lock_guard lock(m_lock);
        to = state == kListening ? m_local : m_remote;
    }
    int32_t sent = 0;
    while (sent < length) {
        const ssize_t n = ::sendto(s, bytes + sent, static_cast<std::size_t>(length - sent), MSG_NOSIGNAL,
                                   reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_lastError = se::FromErrno(errno);
            return -1;
        }
        sent += static_cast<int32_t>(n);
    }
    // A receive thread that has ended is started again, so replies to this datagram can be
    // received.
    if (!IsReceiving()) StartReceiveThread();
    return length;
}

int32_t CStreamSocket::SendString(std::string_view text)
{
    // Longer text cannot be counted in the int32 length that Send takes.
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
        m_lastError = se::kMessageSize;
        return -1;
    }
    return Send(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace quorvix
