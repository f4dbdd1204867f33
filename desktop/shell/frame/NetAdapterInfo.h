#pragma once
// The network adapters the connect dialog offers. The system gives no
// description and no DHCP server per adapter here: the interface name stands
// for the description, and the adapter's gateway for the DHCP server (a
// handheld on USB, or one that shares its network, is the gateway of that
// link).
#include <QString>

#include <vector>

namespace netif {
struct Adapter;
}

// One own address of an adapter.
struct CNetAddress {
    QString m_strAddress;
    QString m_strMask;
};

class CNetAdapterInfo {
public:
    void CopyFrom(const netif::Adapter& adapter);

    const QString& GetAdapterName() const { return m_strAdapterName; }
    const QString& GetDescription() const { return m_strDescription; }
    const QString& GetDhcpServer() const { return m_strDhcpServer; }
    // The adapter's own address of that index; empty when there is none.
    QString GetIpAddress(int index) const;
    const QString& GetCurrentAddress() const { return m_strCurrentAddress; }
    const QString& GetCurrentMask() const { return m_strCurrentMask; }
    const std::vector<CNetAddress>& GetAddresses() const { return m_addresses; }
    const std::vector<QString>& GetGateways() const { return m_gateways; }

private:
    QString m_strAdapterName;
    QString m_strDescription;
    QString m_strDhcpServer;
    // The first own address, "0.0.0.0" when there is none.
    QString m_strCurrentAddress;
    QString m_strCurrentMask;
    std::vector<CNetAddress> m_addresses;
    std::vector<QString> m_gateways;
};

// The machine's adapters in the system's order; false, with an empty list,
// when it has none or the list cannot be read.
bool GetNetworkAdapters(std::vector<CNetAdapterInfo>& adapters);
