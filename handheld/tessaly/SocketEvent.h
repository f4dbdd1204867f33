#pragma once
// WM_SOCKET_EVENT: the one event by which the pad's socket threads reach its
// window. An accept event hands over the newest accepted connection; data and
// close events carry none.
#include <QEvent>

#include <memory>
#include <mutex>

#include "StreamSocket.h"

inline constexpr QEvent::Type WM_SOCKET_EVENT = static_cast<QEvent::Type>(1225);

// The newest accepted connection that the window has not taken yet. It holds
// one at most: a newer caller supersedes it and the older is closed at once,
// so callers that come faster than the window takes them never pile up
// descriptors behind its events.
class CPendingConnection {
public:
    // Keeps the connection; true when none was waiting, so the window has to
    // be told of it.
    bool Offer(quorvix::FileDescriptor accepted);
    quorvix::FileDescriptor Take();

private:
    std::mutex m_lock;
    quorvix::FileDescriptor m_socket;
};

class CSocketEvent : public QEvent {
public:
    // A data or close event.
    CSocketEvent() : QEvent(WM_SOCKET_EVENT) {}
    // An accepted connection, waiting in pending.
    explicit CSocketEvent(std::shared_ptr<CPendingConnection> pending)
        : QEvent(WM_SOCKET_EVENT), m_pending(std::move(pending))
    {
    }
    // An accept event that no window took (its window went away first) drops
    // the waiting connection, so the next caller is announced again.
    ~CSocketEvent() override;
    CSocketEvent(const CSocketEvent&) = delete;
    CSocketEvent& operator=(const CSocketEvent&) = delete;

    bool IsAccept() const { return m_pending != nullptr; }
    // The newest accepted connection; none for a data or close event.
    quorvix::FileDescriptor TakeSocket();

private:
    std::shared_ptr<CPendingConnection> m_pending;
};
