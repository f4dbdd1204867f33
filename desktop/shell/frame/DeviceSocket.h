#pragma once
// The main frame's end of the device link: the socket that receives the pad's
// lines. On the socket's own threads it only posts "data ready" (1137) and
// "link closed" (1138) to its owner, so every line is handled on the
// user-interface thread.
#include "StreamSocket.h"

class QObject;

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
