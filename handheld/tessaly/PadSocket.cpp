/*
 * Forwards the pad socket's callbacks, which arrive on socket threads, to the owner window as
 * posted WM_SOCKET_EVENTs. Accepted connections go through a shared CPendingConnection that keeps
 * only the newest one. Offer and Take guard that one slot with a mutex, and an accept event
 * destroyed untaken closes whatever waits there.
 */
#include "PadSocket.h"

#include <sys/socket.h>
#include <QCoreApplication>

#include <algorithm>
#include <utility>

#include "SocketEvent.h"

bool CPendingConnection::Offer(quorvix::FileDescriptor accepted)
{
    quorvix::FileDescriptor superseded;
    {
        std::lock_guard lock(m_lock);
        // The swap happens under the lock, but the older descriptor is closed after the lock is
        // released, so a slow shutdown never blocks Take.
        superseded = std::exchange(m_socket, std::move(accepted));
    }
    const bool wasEmpty = !superseded.IsOpen();
    quorvix::CStreamSocket::ShutAndClose(std::move(superseded));
    return wasEmpty;
}

quorvix::FileDescriptor CPendingConnection::Take()
{
    std::lock_guard lock(m_lock);
    return std::move(m_socket);
}

CSocketEvent::~CSocketEvent()
{
    if (m_pending) quorvix::CStreamSocket::ShutAndClose(m_pending->Take());
}

quorvix::FileDescriptor CSocketEvent::TakeSocket()
{
    if (!m_pending) return {};
    quorvix::FileDescriptor socket = m_pending->Take();
    // Releasing the shared pointer makes the destructor skip closing, because the socket has
    // already been taken.
    m_pending.reset();
    return socket;
}

CPadSocket::~CPadSocket()
{
    // The threads call the overrides below; they end before this part goes.
    Close();
}

void CPadSocket::OnReceive()
{
    Post();
}

bool CPadSocket::OnRawData(std::vector<char>&)
{
    return true;
}

bool CPadSocket::OnAccept(quorvix::FileDescriptor& accepted)
{
    QObject* owner = m_pOwner.load();
    if (owner == nullptr || !IsAdmitted(accepted.Get())) return false;
    // One event announces the connection that waits; a newer caller takes
    // its place before the window comes to it.
    if (m_pending->Offer(std::move(accepted)))
        QCoreApplication::postEvent(owner, new CSocketEvent(m_pending));  // the event queue owns it
    return true;
}

void CPadSocket::OnClose(int32_t)
{
    Post();
}

bool CPadSocket::IsAdmitted(SocketHandle s) const
{
    if (m_bAdmitNobody) return false;
    if (m_allowedPeers.empty()) return true;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    // Whenever an allow-list is set, a failed peer lookup or a non-IPv4 peer is refused.
    if (::getpeername(s, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET) return false;
    return std::find(m_allowedPeers.begin(), m_allowedPeers.end(), peer.sin_addr.s_addr) != m_allowedPeers.end();
}

void CPadSocket::Post()
{
    if (QObject* owner = m_pOwner.load()) QCoreApplication::postEvent(owner, new CSocketEvent);
}
