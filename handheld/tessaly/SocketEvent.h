#pragma once
// WM_SOCKET_EVENT: the one event by which the pad's socket threads reach its
// window. Only an accepted connection carries a socket; data and close events
// carry none.
#include <QEvent>

#include <utility>

#include "StreamSocket.h"

inline constexpr QEvent::Type WM_SOCKET_EVENT = static_cast<QEvent::Type>(1225);

class CSocketEvent : public QEvent {
public:
    using SocketHandle = quorvix::CStreamSocket::SocketHandle;

    explicit CSocketEvent(quorvix::FileDescriptor accepted = {})
        : QEvent(WM_SOCKET_EVENT), m_socket(std::move(accepted))
    {
    }
    // An accepted connection that no window took (its window went away first)
    // is closed with the event.
    ~CSocketEvent() override;
    CSocketEvent(const CSocketEvent&) = delete;
    CSocketEvent& operator=(const CSocketEvent&) = delete;

    // The accepted socket, or kInvalidSocket for a data or close event.
    SocketHandle wParam() const { return m_socket.Get(); }
    quorvix::FileDescriptor TakeSocket() { return std::move(m_socket); }

private:
    quorvix::FileDescriptor m_socket;
};
