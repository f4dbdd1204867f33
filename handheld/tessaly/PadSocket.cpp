#include "PadSocket.h"

#include <sys/socket.h>
#include <QCoreApplication>

#include <algorithm>

#include "SocketEvent.h"

CSocketEvent::~CSocketEvent()
{
    // The caller hears at once that nobody took the connection.
    if (m_socket.IsOpen()) ::shutdown(m_socket.Get(), SHUT_RDWR);
}

CPadSocket::~CPadSocket()
{
    // The threads call the overrides below; they end before this part goes.
    Close();
}

void CPadSocket::OnReceive()
{
    Post({});
}

bool CPadSocket::OnRawData(std::vector<char>&)
{
    return true;
}

bool CPadSocket::OnAccept(quorvix::FileDescriptor& accepted)
{
    if (m_pOwner == nullptr || !IsAdmitted(accepted.Get())) return false;
    Post(std::move(accepted));
    return true;
}

void CPadSocket::OnClose(int32_t)
{
    Post({});
}

bool CPadSocket::IsAdmitted(SocketHandle s) const
{
    if (m_bAdmitNobody) return false;
    if (m_allowedPeers.empty()) return true;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(s, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET) return false;
    return std::find(m_allowedPeers.begin(), m_allowedPeers.end(), peer.sin_addr.s_addr) != m_allowedPeers.end();
}

void CPadSocket::Post(quorvix::FileDescriptor accepted)
{
    if (QObject* owner = m_pOwner.load())
        QCoreApplication::postEvent(owner, new CSocketEvent(std::move(accepted)));  // the event queue owns it
    else if (accepted.IsOpen())
        CSocketEvent discard(std::move(accepted));
}
