#pragma once
// CPadSocket: the pad's socket. It hands every event to its owner window as a
// WM_SOCKET_EVENT; on the socket threads it does nothing else but close a
// waiting connection that a newer caller has superseded.
#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "SocketEvent.h"
#include "StreamSocket.h"

class CPadSocket : public quorvix::CStreamSocket {
public:
    CPadSocket() = default;
    explicit CPadSocket(QObject* pOwner) : m_pOwner(pOwner) {}
    ~CPadSocket() override;

    void SetOwner(QObject* pOwner) { m_pOwner = pOwner; }
    // Addresses (network byte order) allowed to connect; an empty list lets
    // anyone in. Set before Listen.
    void SetAllowedPeers(std::vector<uint32_t> peers) { m_allowedPeers = std::move(peers); }
    // A list that admits nobody: the allow-list setting held no usable address.
    void AdmitNobody() { m_bAdmitNobody = true; }

protected:
    void OnReceive() override;
    // Nothing in the system sends to the pad: whatever comes is read and
    // dropped, so a talkative peer cannot fill memory.
    bool OnRawData(std::vector<char>& chunk) override;
    bool OnAccept(quorvix::FileDescriptor& accepted) override;
    void OnClose(int32_t reason) override;

private:
    bool IsAdmitted(SocketHandle s) const;
    // A data or close event for the owner.
    void Post();

    std::atomic<QObject*> m_pOwner{nullptr};
    // Shared with the accept events on their way to the owner.
    std::shared_ptr<CPendingConnection> m_pending = std::make_shared<CPendingConnection>();
    std::vector<uint32_t> m_allowedPeers;
    bool m_bAdmitNobody = false;
};
