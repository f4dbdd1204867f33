#include "StreamSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "SocketErrors.h"

namespace se = quorvix::socketerror;

namespace {

// One lock for the queues of every socket of the process: the receive threads
// append under it, the owners take lines out under it.
std::mutex& SocketQueueLock()
{
    static std::mutex g_socketQueueLock;
    return g_socketQueueLock;
}

// accept() failures that end one caller's attempt, not the listening: the
// caller gave up, or its connection broke before it was taken (Linux reports
// such network errors through accept).
bool IsCallersOwnFailure(int error)
{
    switch (error) {
        case EINTR:
        case EAGAIN:
        case ECONNABORTED:
        case EPROTO:
        case EPERM:
        case ENETDOWN:
        case ENETUNREACH:
        case ENOPROTOOPT:
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENONET:
        case EOPNOTSUPP:
            return true;
        default:
            return false;
    }
}

// accept() failures that pass once the process or the system has descriptors
// or memory again.
bool IsShortage(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

// One descriptor held back for the day the process has none left: giving it up
// makes room to take each waiting caller and close it, so a caller the
// listener cannot serve sees its connection end instead of a silent hang.
class SpareDescriptor {
public:
    SpareDescriptor() { Reserve(); }

    void TurnAwayWaitingCallers(int listener)
    {
        if (!m_spare.IsOpen()) Reserve();  // someone else took the last one freed
        if (!m_spare.IsOpen()) return;
        m_spare = quorvix::FileDescriptor();
        // Bounded, so a flood that never ends cannot hold the thread here.
        for (int i = 0; i < kMaxTurnedAway; ++i) {
            quorvix::FileDescriptor caller(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
            if (!caller.IsOpen()) {
                if (errno == ECONNABORTED || errno == EINTR) continue;
                break;
            }
            quorvix::CStreamSocket::ShutAndClose(std::move(caller));
        }
        Reserve();
    }

private:
    static constexpr int kMaxTurnedAway = 4096;
    void Reserve() { m_spare = quorvix::FileDescriptor(::open("/dev/null", O_RDONLY | O_CLOEXEC)); }

    quorvix::FileDescriptor m_spare;
};

// Resolves a dotted address or a host name to its first IPv4 address.
int32_t ResolveIPv4(const std::string& host, in_addr& address)
{
    if (::inet_aton(host.c_str(), &address) != 0) return se::kNone;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (result != 0) return se::FromLookup(result);
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return se::kNone;
}

// connect() that gives up after the time-out instead of after the system's
// minutes of retries; returns an errno value, 0 on success.
int ConnectWithin(int s, const sockaddr_in& to, std::chrono::milliseconds timeout)
{
    const int flags = ::fcntl(s, F_GETFL);
    ::fcntl(s, F_SETFL, flags | O_NONBLOCK);
    int error = 0;
    if (::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        error = errno;
        if (error == EINPROGRESS || error == EINTR) {
            const auto deadline = std::chrono::steady_clock::now() + timeout;
            for (;;) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0) {
                    error = ETIMEDOUT;
                    break;
                }
                pollfd p{s, POLLOUT, 0};
                const int r = ::poll(&p, 1, static_cast<int>(left.count()));
                if (r < 0 && errno == EINTR) continue;
                if (r < 0) {
                    error = errno;
                    break;
                }
                if (r == 0) continue;  // the deadline check above ends the wait
                socklen_t length = sizeof error;
                if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
                break;
            }
        }
    }
    ::fcntl(s, F_SETFL, flags);
    return error;
}

}  // namespace

namespace quorvix {

// The wake descriptor plays the part of the socket library's start-up: without
// it no thread could be ended, so nothing is started.
CStreamSocket::CStreamSocket() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!m_wake.IsOpen()) m_lastError = se::FromErrno(errno);
}

CStreamSocket::~CStreamSocket()
{
    Close();
    StopThreads();
    CloseRetired();
    ClearQueue();
}

bool CStreamSocket::Create(int32_t type, int32_t receiveSize)
{
    if (!IsStarted()) return false;
    JoinEndedThreads();
    CloseRetired();
    if (CurrentSocket() != kInvalidSocket) {
        m_lastError = se::kAccess;
        return false;
    }
    if (type != kTcp && type != kUdp) {
        m_lastError = se::kInvalid;
        return false;
    }
    FileDescriptor s(type == kTcp ? ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP)
                                  : ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (!s.IsOpen()) {
        m_lastError = se::FromErrno(errno);
        return false;
    }
    if (type == kTcp) {
        // Closing returns at once; the system delivers what is left behind it.
        const linger off{0, 0};
        if (::setsockopt(s.Get(), SOL_SOCKET, SO_LINGER, &off, sizeof off) != 0) {
            m_lastError = se::FromErrno(errno);
            return false;
        }
        m_receiveSize = receiveSize > 0 ? receiveSize : kTcpReceiveSize;
    } else {
        m_bDestinationKnown = false;
        m_receiveSize = receiveSize > 0 ? receiveSize : kUdpReceiveSize;
    }
    ClearQueue();
    std::lock_guard lock(m_lock);
    m_type = type;
    m_socket = std::move(s);
    m_state = kCreated;
    return true;
}

bool CStreamSocket::Connect(std::string_view host, uint32_t port)
{
    if (!IsStarted()) return false;
    JoinEndedThreads();
    CloseRetired();
    const SocketHandle s = CurrentSocket();
    if (s == kInvalidSocket) {
        m_lastError = se::kNotSocket;
        return false;
    }
    if ((m_type == kTcp && m_state > kCreated) || (m_type == kUdp && m_state > kConnected)) {
        m_lastError = se::kIsConnected;
        return false;
    }
    if (port > 0xFFFF) {
        m_lastError = se::kInvalid;
        return false;
    }
    in_addr address{};
    if (const int32_t error = ResolveIPv4(std::string(host.substr(0, kMaxHostChars)), address); error != se::kNone) {
        m_lastError = error;
        return false;
    }
    // Linux takes 0.0.0.0 as this machine; a peer that names no address is no peer.
    if (address.s_addr == htonl(INADDR_ANY)) {
        m_lastError = se::kAddressNotAvail;
        return false;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    remote.sin_addr = address;
    {
        std::lock_guard lock(m_lock);
        m_remote = remote;
    }
    if (m_type == kUdp) {
        m_bDestinationKnown = true;
        m_state = kConnected;
        return true;
    }
    if (const int error = ConnectWithin(s, remote, m_connectTimeout); error != 0) {
        m_lastError = se::FromErrno(error);
        return false;
    }
    ApplySendTimeout(s);
    m_state = kConnected;
    StartReceiveThread();
    return true;
}

void CStreamSocket::Close()
{
    StopThreads();
    CloseRetired();
    std::lock_guard lock(m_lock);
    if (!m_socket.IsOpen()) return;
    m_state = kClosing;
    ShutAndClose(std::move(m_socket));
    m_state = kClosed;
    m_lastError = se::kNone;
    m_bDestinationKnown = false;
}

bool CStreamSocket::ReadLine(std::string& line)
{
    line.clear();
    std::lock_guard lock(SocketQueueLock());
    // From here on a new chunk deserves a new notification.
    m_bDataNotified = false;
    if (m_queue.empty() || m_unterminatedBytes == static_cast<std::size_t>(m_pendingBytes)) return false;
    const char terminator = Terminator();
    std::size_t length = 0;
    bool found = false;
    for (const Chunk& chunk : m_queue) {
        const char* begin = chunk.bytes.data() + chunk.readPosition;
        const std::size_t available = chunk.bytes.size() - chunk.readPosition;
        if (const void* hit = std::memchr(begin, terminator, available)) {
            length += static_cast<const char*>(hit) - begin + 1;
            found = true;
            break;
        }
        length += available;
    }
    if (!found) return false;
    m_pendingBytes -= static_cast<int64_t>(length);
    line.reserve(length);
    std::size_t needed = length;
    while (needed > 0) {
        Chunk& chunk = m_queue.front();
        const std::size_t available = chunk.bytes.size() - chunk.readPosition;
        const std::size_t take = available <= needed ? available : needed;
        line.append(chunk.bytes.data() + chunk.readPosition, take);
        needed -= take;
        if (take == available)
            m_queue.pop_front();
        else
            chunk.readPosition += take;
    }
    // The line is 8-bit text: a zero byte ends it.
    if (const std::size_t zero = line.find('\0'); zero != std::string::npos) line.resize(zero);
    return true;
}

bool CStreamSocket::QueueReceived(std::string_view bytes)
{
    // The receive loop never queues an empty read either.
    if (bytes.empty()) return true;
    return Enqueue(std::vector<char>(bytes.begin(), bytes.end()));
}

void CStreamSocket::ClearQueue()
{
    std::lock_guard lock(SocketQueueLock());
    m_queue.clear();
    m_pendingBytes = 0;
    m_unterminatedBytes = 0;
    m_bDataNotified = false;
}

void CStreamSocket::SetReceiveHandler(std::function<void()> handler)
{
    m_onReceive = std::move(handler);
}

void CStreamSocket::SetCloseHandler(std::function<void(int32_t)> handler)
{
    m_onClose = std::move(handler);
}

void CStreamSocket::SetSendTimeout(std::chrono::milliseconds timeout)
{
    m_sendTimeout = timeout;
    if (m_state == kConnected) ApplySendTimeout(CurrentSocket());
}

void CStreamSocket::SetLineMode(bool on)
{
    std::lock_guard lock(SocketQueueLock());
    m_bLineMode = on;
    const char terminator = Terminator();
    m_unterminatedBytes = 0;
    for (auto chunk = m_queue.rbegin(); chunk != m_queue.rend(); ++chunk) {
        const char* begin = chunk->bytes.data() + chunk->readPosition;
        const char* end = chunk->bytes.data() + chunk->bytes.size();
        const char* p = end;
        while (p != begin && p[-1] != terminator) --p;
        m_unterminatedBytes += static_cast<std::size_t>(end - p);
        if (p != begin) break;
    }
}

int32_t CStreamSocket::GetPendingBytes() const
{
    std::lock_guard lock(SocketQueueLock());
    return m_pendingBytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(m_pendingBytes);
}

uint16_t CStreamSocket::GetLocalPort() const
{
    std::lock_guard lock(m_lock);
    return m_boundPort;
}

std::string CStreamSocket::GetPeerAddress() const
{
    if (m_state != kConnected) return {};
    std::lock_guard lock(m_lock);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &m_remote.sin_addr, text, sizeof text);
    return text;
}

void CStreamSocket::OnReceive()
{
    if (m_onReceive) m_onReceive();
}

bool CStreamSocket::OnRawData(std::vector<char>&)
{
    return false;
}

bool CStreamSocket::OnAccept(FileDescriptor&)
{
    return false;
}

void CStreamSocket::OnClose(int32_t reason)
{
    if (m_onClose) m_onClose(reason);
}

bool CStreamSocket::WaitWoken(std::chrono::milliseconds timeout) const
{
    pollfd wake{m_wake.Get(), POLLIN, 0};
    return ::poll(&wake, 1, static_cast<int>(timeout.count())) > 0 && wake.revents != 0;
}

CStreamSocket::Wait CStreamSocket::WaitReadable(SocketHandle s) const
{
    for (;;) {
        pollfd fds[2] = {{m_wake.Get(), POLLIN, 0}, {s, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return Wait::kFailed;
        }
        if (fds[0].revents != 0) return Wait::kWoken;
        if (fds[1].revents != 0) return Wait::kReady;
    }
}

void CStreamSocket::ReceiveLoop(SocketHandle s, int32_t type, int32_t receiveSize)
{
    bool woken = false;
    for (;;) {
        const Wait wait = WaitReadable(s);
        if (wait == Wait::kWoken) {
            woken = true;
            break;
        }
        if (wait == Wait::kFailed) {
            m_lastError = se::FromErrno(errno);
            break;
        }
        std::vector<char> chunk(static_cast<std::size_t>(receiveSize));
        ssize_t n;
        if (type == kTcp) {
            n = ::recv(s, chunk.data(), chunk.size(), 0);
        } else {
            sockaddr_in sender{};
            socklen_t length = sizeof sender;
            n = ::recvfrom(s, chunk.data(), chunk.size(), 0, reinterpret_cast<sockaddr*>(&sender), &length);
            if (n >= 0) {
                std::lock_guard lock(m_lock);
                m_local = sender;
            }
        }
        if (n > 0) {
            m_bDestinationKnown = true;
            chunk.resize(static_cast<std::size_t>(n));
            if (OnRawData(chunk)) continue;
            if (!Enqueue(std::move(chunk))) {
                m_lastError = se::kMessageSize;
                break;
            }
            continue;
        }
        const int error = n == 0 ? 0 : errno;
        if (error == EINTR || error == EAGAIN) continue;
        m_lastError = se::FromErrno(error);
        m_bDestinationKnown = false;
        if (type == kUdp && m_state == kListening && m_lastError == se::kConnectionReset) {
            OnClose(kDatagramFailed);
            continue;
        }
        break;
    }
    m_receiveLoopState = kLoopEnding;
    if (!woken) EndOnOwnAccord(type == kTcp ? kConnectionEnded : kDatagramFailed);
    m_receiveLoopState = kLoopEnded;
}

void CStreamSocket::AcceptLoop(SocketHandle s)
{
    bool woken = false;
    SpareDescriptor spare;
    std::chrono::milliseconds backOff = kMinAcceptBackOff;
    // A shortage of descriptors or memory passes: the loop pauses, longer each
    // time it recurs, and goes on listening. True: the owner ended the wait.
    auto pause = [&] {
        if (WaitWoken(backOff)) return true;
        backOff = std::min(backOff * 2, kMaxAcceptBackOff);
        return false;
    };
    for (;;) {
        const Wait wait = WaitReadable(s);
        if (wait == Wait::kWoken) {
            woken = true;
            break;
        }
        if (wait == Wait::kFailed) {
            const int error = errno;
            m_lastError = se::FromErrno(error);
            if (!IsShortage(error)) break;
            if (pause()) {
                woken = true;
                break;
            }
            continue;
        }
        sockaddr_in caller{};
        socklen_t length = sizeof caller;
        FileDescriptor accepted(::accept4(s, reinterpret_cast<sockaddr*>(&caller), &length, SOCK_CLOEXEC));
        if (!accepted.IsOpen()) {
            const int error = errno;
            if (IsCallersOwnFailure(error)) continue;
            if (!IsShortage(error)) {
                m_lastError = se::FromErrno(error);
                break;
            }
            // The callers waiting now cannot be taken: they are told at once
            // instead of hanging in the queue while the owner gives
            // descriptors back.
            m_lastError = se::FromErrno(error);
            spare.TurnAwayWaitingCallers(s);
            if (pause()) {
                woken = true;
                break;
            }
            continue;
        }
        backOff = kMinAcceptBackOff;
        {
            std::lock_guard lock(m_lock);
            m_remote = caller;
        }
        if (!OnAccept(accepted)) ShutAndClose(std::move(accepted));
    }
    m_acceptLoopState = kLoopEnding;
    if (!woken) EndOnOwnAccord(kListeningEnded);
    m_acceptLoopState = kLoopEnded;
}

bool CStreamSocket::Enqueue(std::vector<char>&& chunk)
{
    bool notify = false;
    {
        std::lock_guard lock(SocketQueueLock());
        const char terminator = Terminator();
        std::size_t tail = 0;
        while (tail < chunk.size() && chunk[chunk.size() - 1 - tail] != terminator) ++tail;
        const std::size_t unterminated = tail == chunk.size() ? m_unterminatedBytes + tail : tail;
        if (unterminated > kMaxLineBytes) return false;
        m_unterminatedBytes = unterminated;
        m_pendingBytes += static_cast<int64_t>(chunk.size());
        m_queue.push_back(Chunk{std::move(chunk), 0});
        notify = !m_bDataNotified;
        m_bDataNotified = true;
    }
    if (notify) OnReceive();
    return true;
}

void CStreamSocket::EndOnOwnAccord(int32_t reason)
{
    {
        std::lock_guard lock(m_lock);
        if (m_bStopping || m_state <= kClosing) return;
        if (reason == kDatagramFailed) {
            m_state = kCreated;  // the datagram socket stays open
        } else {
            m_state = kClosing;
            ::shutdown(m_socket.Get(), SHUT_RDWR);
            m_retired.push_back(std::move(m_socket));
            m_state = kClosed;
            m_bDestinationKnown = false;
        }
    }
    OnClose(reason);
}

void CStreamSocket::StartReceiveThread()
{
    JoinEndedThreads();
    const SocketHandle s = CurrentSocket();
    m_receiveLoopState = kLoopRunning;
    m_receiveThread = std::thread(&CStreamSocket::ReceiveLoop, this, s, m_type, m_receiveSize);
}

void CStreamSocket::StartAcceptThread()
{
    JoinEndedThreads();
    const SocketHandle s = CurrentSocket();
    m_acceptLoopState = kLoopRunning;
    m_acceptThread = std::thread(&CStreamSocket::AcceptLoop, this, s);
}

void CStreamSocket::StopThreads()
{
    if (!m_receiveThread.joinable() && !m_acceptThread.joinable()) return;
    {
        std::lock_guard lock(m_lock);
        m_bStopping = true;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake.Get(), &one, sizeof one);
    for (std::thread* thread : {&m_receiveThread, &m_acceptThread}) {
        // A notification that closes its own socket runs on the thread itself,
        // which then ends by itself and is joined by the next call.
        if (thread->joinable() && thread->get_id() != std::this_thread::get_id()) thread->join();
    }
    ResetWake();
}

void CStreamSocket::JoinEndedThreads()
{
    // A thread that ended on its own is only waiting to be joined; a running
    // one (a datagram socket's receiver) is left running.
    const std::pair<std::thread*, const std::atomic<int32_t>*> threads[] = {{&m_receiveThread, &m_receiveLoopState},
                                                                            {&m_acceptThread, &m_acceptLoopState}};
    for (const auto& [thread, loopState] : threads) {
        if (thread->joinable() && *loopState != kLoopRunning && thread->get_id() != std::this_thread::get_id())
            thread->join();
    }
    ResetWake();
}

void CStreamSocket::ResetWake()
{
    if (m_receiveThread.joinable() || m_acceptThread.joinable()) return;
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(m_wake.Get(), &count, sizeof count);
    std::lock_guard lock(m_lock);
    m_bStopping = false;
}

void CStreamSocket::CloseRetired()
{
    std::lock_guard lock(m_lock);
    m_retired.clear();
}

CStreamSocket::SocketHandle CStreamSocket::CurrentSocket() const
{
    std::lock_guard lock(m_lock);
    return m_socket.Get();
}

void CStreamSocket::ShutAndClose(FileDescriptor s)
{
    // Closing alone neither wakes a thread that waits on the socket nor ends
    // the connection while a forked copy of the descriptor lives on.
    if (s.IsOpen()) ::shutdown(s.Get(), SHUT_RDWR);
}

void CStreamSocket::ApplySendTimeout(SocketHandle s) const
{
    if (s == kInvalidSocket) return;
    timeval timeout{};
    timeout.tv_sec = static_cast<time_t>(m_sendTimeout.count() / 1000);
    timeout.tv_usec = static_cast<suseconds_t>((m_sendTimeout.count() % 1000) * 1000);
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

}  // namespace quorvix
