#pragma once
// Points the device link at the test's pad on loopback for as long as it lives.
#include "DeviceSocket.h"

#include <cstdint>

class PdaPortAt final : public quorvix::IPdaPort {
public:
    explicit PdaPortAt(uint32_t port = kPdaPort) : m_port(port) {}
    void Set(uint32_t port) { m_port = port; }
    uint32_t Port() override { return m_port; }

private:
    uint32_t m_port;
    quorvix::ScopedFake<quorvix::IPdaPort> m_fake{*this};
};
