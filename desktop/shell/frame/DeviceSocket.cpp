/*
 * Gives the main frame a line-mode stream socket whose receive and close callbacks only post an
 * event of the matching type to the owner, and supplies the pad's port through a seam whose
 * production object returns the fixed device-link port.
 */
#include "DeviceSocket.h"

#include "CommandIds.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

void Post(QObject* owner, int type)
{
    // A null owner receives nothing. The posted event is queued, so it reaches the owner on the
    // owner's thread.
    if (owner) QCoreApplication::postEvent(owner, new QEvent(static_cast<QEvent::Type>(type)));
}

class PadListensAt3000 final : public quorvix::IPdaPort {
public:
    uint32_t Port() override { return kPdaPort; }
};

}  // namespace

quorvix::IPdaPort& quorvix::IPdaPort::Production()
{
    // A single instance, created on first use, that lives for the rest of the program.
    static PadListensAt3000 port;
    return port;
}

uint32_t quorvix::PdaPort()
{
    return Seam<IPdaPort>::Get().Port();
}

CDeviceSocket::CDeviceSocket(QObject* pOwner) : m_pOwner(pOwner) {}

CDeviceSocket::~CDeviceSocket()
{
    // The receive thread ends here, before the overrides go.
    Close();
}

void CDeviceSocket::OnReceive()
{
    Post(m_pOwner, WM_PDA_DATA);
}

void CDeviceSocket::OnClose(int32_t)
{
    Post(m_pOwner, WM_PDA_CLOSED);
}
