#include "PadSocket.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>

#include <algorithm>

#include "SocketEvent.h"

CSocketEvent::~CSocketEvent()
{
    if (m_socket != quorvix::CStreamSocket::kInvalidSocket) {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
    }
}

CSocketEvent::SocketHandle CSocketEvent::TakeSocket()
{
    return std::exchange(m_socket, quorvix::CStreamSocket::kInvalidSocket);
}

CPadSocket::~CPadSocket()
{
    // The threads call the overrides below; they end before this part goes.
    Close();
}

void CPadSocket::OnReceive()
{
    Post(kInvalidSocket);
}

bool CPadSocket::OnRawData(std::vector<char>&)
{
    return true;
}

bool CPadSocket::OnAccept(SocketHandle s)
{
    if (m_pOwner == nullptr || !IsAdmitted(s)) return false;
    Post(s);
    return true;
}

void CPadSocket::OnClose(int32_t)
{
    Post(kInvalidSocket);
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

void CPadSocket::Post(SocketHandle accepted)
{
    if (QObject* owner = m_pOwner.load())
        QCoreApplication::postEvent(owner, new CSocketEvent(accepted));  // the event queue owns it
    else if (accepted != kInvalidSocket)
        CSocketEvent discard(accepted);
}
