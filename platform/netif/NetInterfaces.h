#pragma once
// The machine's network adapters, in place of the system's adapter list: each
// interface with its IPv4 addresses and masks, in the system's order, and the
// gateway its routes lead to. Read from the interface list (getifaddrs) and
// the kernel's IPv4 routing table (/proc/net/route). Loopback is left out: no
// handheld is ever reached over it.
//
// Both sources are outside input; the functions that take them are public so
// that made-up sources can be fed to them.
#include "Seam.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netif {

struct InterfaceAddress {
    std::string address;  // dotted IPv4
    std::string mask;     // dotted IPv4
};

struct Adapter {
    std::string name;                         // the interface name, without an alias label
    std::vector<InterfaceAddress> addresses;  // in the system's order; empty when it has none
    std::string gateway;                      // dotted IPv4; empty when no route of it has one
};

// One entry of the interface list as the system gives it. An interface has
// an entry per address family and per address; an IPv4 alias carries its
// label in the name ("eth0:1").
struct InterfaceEntry {
    std::string name;
    bool loopback = false;
    std::string address;  // dotted IPv4; empty when the entry is not IPv4
    std::string mask;
};

// Gateway (dotted) by interface name.
using Gateways = std::map<std::string, std::string>;

// Larger routing tables are refused; a desktop's has a handful of lines.
inline constexpr std::size_t kMaxRouteTableBytes = std::size_t{4} << 20;

// The gateway of every interface that has a route through one, from the text
// of the routing table: the default route's (lowest metric first), else the
// first route through a gateway. An empty text holds no routes. Nothing when
// the text is broken; error then says which line and why.
std::optional<Gateways> ParseRouteTable(std::string_view text, std::string* error = nullptr);

// The adapters of an interface list, in the order their names first appear,
// aliases merged into their interface, loopback left out.
std::vector<Adapter> BuildAdapters(const std::vector<InterfaceEntry>& entries, const Gateways& gateways);

// Both sources together; nothing when the routing table is broken.
std::optional<std::vector<Adapter>> AdaptersFrom(const std::vector<InterfaceEntry>& entries,
                                                 std::string_view routeTable, std::string* error = nullptr);

// Whoever lists the adapters: the running system in production.
class IAdapterSource {
public:
    virtual ~IAdapterSource() = default;
    // Nothing when the list cannot be read.
    virtual std::optional<std::vector<Adapter>> Read() = 0;
    static IAdapterSource& Production();
};

// The adapters through the seam.
std::optional<std::vector<Adapter>> ReadAdapters();

}  // namespace netif
