// Fuzz target for the routing table reader behind the adapter list: any bytes
// are read without touching memory outside them; a table that is refused says
// where, and one that is taken gives every interface a gateway that is a
// dotted IPv4 address, which reaches the adapter of that name.
#include "NetInterfaces.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<netif::Gateways> gateways = netif::ParseRouteTable(text, &error);
    if (!gateways) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::vector<netif::InterfaceEntry> entries;
    for (const auto& [name, gateway] : *gateways) {
        in_addr address{};
        if (name.empty() || ::inet_pton(AF_INET, gateway.c_str(), &address) != 1) std::abort();
        entries.push_back({name, false, "", ""});
    }
    const std::vector<netif::Adapter> adapters = netif::BuildAdapters(entries, *gateways);
    for (const netif::Adapter& adapter : adapters) {
        // Alias labels merge into their interface, which has a gateway only
        // when the table names it.
        const auto it = gateways->find(adapter.name);
        if (adapter.gateway != (it == gateways->end() ? std::string() : it->second)) std::abort();
    }
    return 0;
}
