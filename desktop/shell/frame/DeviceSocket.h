#pragma once
// The main frame's end of the device link: the socket that receives the pad's
// lines. On the socket's own threads it only posts "data ready" (1137) and
// "link closed" (1138) to its owner, so every line is handled on the
// user-interface thread.
#include "DeviceLinkPort.h"
#include "Seam.h"
#include "StreamSocket.h"

#include <cstdint>

class QObject;

namespace quorvix {

// Where the handheld pad listens: its own port in production; tests move it
// to their pad on loopback.
class IPdaPort {
public:
    static constexpr uint32_t kPdaPort = kDeviceLinkPort;
    virtual ~IPdaPort() = default;
    virtual uint32_t Port() = 0;
    static IPdaPort& Production();
};

// The pad's port, through the seam.
uint32_t PdaPort();

}  // namespace quorvix

class CDeviceSocket : public quorvix::CStreamSocket {
public:
    // The owner receives the events; it must outlive the socket.
    explicit CDeviceSocket(QObject* pOwner);
    ~CDeviceSocket() override;

protected:
    void OnReceive() override;
    void OnClose(int32_t reason) override;

private:
    QObject* m_pOwner;
};
