#pragma once
// CStreamSocket: the socket of the device link between the pad and the desktop
// program. One TCP or UDP socket with a receive thread of its own (and, while
// listening, an accept thread), a queue of received chunks read by the owner's
// thread, and a line reader. Qt-free: the desktop program and the pad program
// build it alike and hear from it through virtual notifications or handlers.
//
// Threads: the owner calls every public member from one thread. The receive and
// accept threads only queue data and notify; they never close a descriptor the
// owner might still be using, and Close and the destructor wake and join them.
// A subclass that overrides a notification must call Close() in its own
// destructor, so that no thread calls into a half-destroyed object.
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "FileBytes.h"

namespace quorvix {

class CStreamSocket {
public:
    using SocketHandle = int;
    static constexpr SocketHandle kInvalidSocket = -1;

    enum Type : int32_t { kTcp = 1, kUdp = 2 };
    enum State : int32_t { kClosed = 0, kClosing = 1, kCreated = 2, kConnected = 3, kListening = 4 };
    // Reasons handed to OnClose.
    enum CloseReason : int32_t { kConnectionEnded = 0, kDatagramFailed = 1, kListeningEnded = 2 };
    enum LoopState : int32_t { kLoopEnded = 0, kLoopEnding = 1, kLoopRunning = 2 };

    static constexpr int32_t kTcpReceiveSize = 1024;
    static constexpr int32_t kUdpReceiveSize = 2048;
    static constexpr std::size_t kMaxHostChars = 256;
    // Bytes a peer may send without a line end before the connection is dropped.
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
    static constexpr std::chrono::milliseconds kConnectTimeout{10000};
    // Pauses of the accept loop while the process is out of descriptors or memory.
    static constexpr std::chrono::milliseconds kMinAcceptBackOff{10};
    static constexpr std::chrono::milliseconds kMaxAcceptBackOff{500};

    CStreamSocket();
    virtual ~CStreamSocket();
    CStreamSocket(const CStreamSocket&) = delete;
    CStreamSocket& operator=(const CStreamSocket&) = delete;

    bool Create(int32_t type, int32_t receiveSize);
    bool Connect(std::string_view host, uint32_t port);
    void Close();
    // Takes the next complete line (with its line end) out of the queue.
    bool ReadLine(std::string& line);
    // Queues bytes as the receive thread queues what it receives, so the line
    // reader can be fed from elsewhere too. False: a line would grow past
    // kMaxLineBytes, and nothing is queued.
    bool QueueReceived(std::string_view bytes);
    void ClearQueue();

    // The server side, used by the pad. An empty address listens on every
    // address of the machine.
    bool Listen(uint32_t port, int32_t backlog, std::string_view address = {});
    // Takes the accepted connection over; a connection already held is closed first.
    void AcceptConnection(FileDescriptor s);
    int32_t Send(const void* data, int32_t length);
    int32_t SendString(std::string_view text);
    // Ends a connection nobody keeps: shut down, then closed.
    static void ShutAndClose(FileDescriptor s);

    // Handlers that the base notifications call; they run on the socket's own
    // threads. Set them before the socket connects or listens.
    void SetReceiveHandler(std::function<void()> handler);
    void SetCloseHandler(std::function<void(int32_t reason)> handler);

    void SetConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }
    // 0 waits as long as the system lets a send block; applies to connections
    // made from now on and to the current one.
    void SetSendTimeout(std::chrono::milliseconds timeout);
    // On: lines end at '\n'; off: at a zero byte.
    void SetLineMode(bool on);

    int32_t GetLastError() const { return m_lastError.load(); }
    int32_t GetState() const { return m_state.load(); }
    int32_t GetType() const { return m_type; }
    int32_t GetPendingBytes() const;
    bool IsReceiving() const { return m_receiveLoopState.load() != kLoopEnded; }
    bool IsAccepting() const { return m_acceptLoopState.load() != kLoopEnded; }
    // The port that Listen bound (the system's choice when asked for port 0).
    uint16_t GetLocalPort() const;
    // Dotted address of the connected peer; empty when not connected.
    std::string GetPeerAddress() const;

protected:
    // A chunk has been queued. Coalesced: called again only after the owner
    // has called ReadLine (or ClearQueue) since the last call.
    virtual void OnReceive();
    // Every received chunk before it is queued; true: the override has taken
    // it (it may move the bytes out) and it is not queued.
    virtual bool OnRawData(std::vector<char>& chunk);
    // An accepted connection; an override that keeps it moves it out and
    // returns true. False: the accept loop shuts it down and closes it.
    virtual bool OnAccept(FileDescriptor& accepted);
    // The connection or the listening ended on its own (not by Close).
    virtual void OnClose(int32_t reason);

private:
    struct Chunk {
        std::vector<char> bytes;
        std::size_t readPosition = 0;
    };
    enum class Wait { kReady, kWoken, kFailed };

    void ReceiveLoop(SocketHandle s, int32_t type, int32_t receiveSize);
    void AcceptLoop(SocketHandle s);
    bool Enqueue(std::vector<char>&& chunk);
    void EndOnOwnAccord(int32_t reason);
    Wait WaitReadable(SocketHandle s) const;
    // Waits up to the time-out; true when the owner is ending the threads.
    bool WaitWoken(std::chrono::milliseconds timeout) const;

    void StartReceiveThread();
    void StartAcceptThread();
    void StopThreads();
    void JoinEndedThreads();
    void ResetWake();
    void CloseRetired();
    SocketHandle CurrentSocket() const;
    void ApplySendTimeout(SocketHandle s) const;
    bool IsStarted() const { return m_wake.IsOpen(); }
    char Terminator() const { return m_bLineMode ? '\n' : '\0'; }

    // Guards the handle, the addresses and the retired handles between the
    // owner's thread and the socket's threads.
    mutable std::mutex m_lock;
    FileDescriptor m_socket;
    int32_t m_type = kTcp;
    std::atomic<int32_t> m_state{kClosed};
    sockaddr_in m_remote{};
    sockaddr_in m_local{};
    uint16_t m_boundPort = 0;
    std::atomic<bool> m_bDestinationKnown{false};
    std::thread m_receiveThread;
    std::thread m_acceptThread;
    std::atomic<int32_t> m_receiveLoopState{kLoopEnded};
    std::atomic<int32_t> m_acceptLoopState{kLoopEnded};
    bool m_bLineMode = true;
    std::atomic<int32_t> m_lastError{0};
    int32_t m_receiveSize = 0;

    // The queue and its counts live under the process-wide queue lock.
    std::deque<Chunk> m_queue;
    int64_t m_pendingBytes = 0;
    std::size_t m_unterminatedBytes = 0;  // queued bytes after the last line end
    bool m_bDataNotified = false;

    // Handles that a socket thread shut down when its connection ended; only
    // the owner's thread closes them, so a descriptor in use is never reused.
    std::vector<FileDescriptor> m_retired;
    FileDescriptor m_wake;     // eventfd that wakes the socket threads out of poll
    bool m_bStopping = false;  // under m_lock: the owner is ending the threads

    std::chrono::milliseconds m_connectTimeout = kConnectTimeout;
    std::chrono::milliseconds m_sendTimeout{0};
    std::function<void()> m_onReceive;
    std::function<void(int32_t)> m_onClose;
};

}  // namespace quorvix
