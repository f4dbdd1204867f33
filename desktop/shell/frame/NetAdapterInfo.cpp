/*
 * Turns each adapter the system lists into a CNetAdapterInfo: CopyFrom fills one entry's strings
 * from a netif::Adapter, and GetNetworkAdapters builds the whole list in the system's order.
 */
#include "NetAdapterInfo.h"

#include "NetInterfaces.h"

namespace {

const QString kNoAddress = QStringLiteral("0.0.0.0");

}  // namespace

void CNetAdapterInfo::CopyFrom(const netif::Adapter& adapter)
{
    m_strAdapterName = QString::fromStdString(adapter.name);
    m_strDescription = m_strAdapterName;
    m_strDhcpServer = QString::fromStdString(adapter.gateway);
    m_addresses.clear();
    for (const netif::InterfaceAddress& a : adapter.addresses)
        m_addresses.push_back({QString::fromStdString(a.address), QString::fromStdString(a.mask)});
    // Both current values come from the same first address, so the address and the mask always
    // belong together.
    m_strCurrentAddress = m_addresses.empty() ? kNoAddress : m_addresses.front().m_strAddress;
    m_strCurrentMask = m_addresses.empty() ? kNoAddress : m_addresses.front().m_strMask;
    m_gateways.clear();
    // An adapter without a gateway ends with no gateways and an empty DHCP server.
    if (!adapter.gateway.empty()) m_gateways.push_back(m_strDhcpServer);
}

QString CNetAdapterInfo::GetIpAddress(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_addresses.size()) return {};
    return m_addresses[static_cast<std::size_t>(index)].m_strAddress;
}

bool GetNetworkAdapters(std::vector<CNetAdapterInfo>& adapters)
{
    adapters.clear();
    const std::optional<std::vector<netif::Adapter>> listed = netif::ReadAdapters();
    // An unreadable list and an empty one both return false with adapters cleared.
    if (!listed) return false;
    for (const netif::Adapter& adapter : *listed) adapters.emplace_back().CopyFrom(adapter);
    return !adapters.empty();
}
