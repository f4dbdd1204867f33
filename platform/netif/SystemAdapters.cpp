// The running system's adapters: the interface list and the routing table.
#include "FileBytes.h"
#include "NetInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>
#include <cerrno>

#include <cstdio>
#include <memory>

namespace netif {
namespace {

constexpr const char* kRouteTablePath = "/proc/net/route";

// Empty text for a null or non-IPv4 address, so an entry without a netmask ends with an empty
// mask.
std::string Dotted(const sockaddr* address)
{
    if (!address || address->sa_family != AF_INET) return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    if (!::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) return {};
    return text;
}

std::optional<std::vector<InterfaceEntry>> ReadInterfaceList()
{
    ifaddrs* list = nullptr;
    // On failure no list was given and errno is left for the perror in Read.
    if (::getifaddrs(&list) != 0) return std::nullopt;
    // freeifaddrs runs on every return; the entries copy the names and addresses out before that.
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner(list, ::freeifaddrs);
    std::vector<InterfaceEntry> entries;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name) continue;
        InterfaceEntry e{entry->ifa_name, (entry->ifa_flags & IFF_LOOPBACK) != 0, {}, {}};
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET) {
            e.address = Dotted(entry->ifa_addr);
            e.mask = Dotted(entry->ifa_netmask);
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// The table's text; empty when the system has none (no IPv4 routing), nothing
// when it cannot be read whole.
std::optional<std::string> ReadRouteTable()
{
    // The kernel's tables report no size, so the read is bounded by itself.
    quorvix::OutsideFileError why = quorvix::OutsideFileError::None;
    const quorvix::FileDescriptor fd = quorvix::OpenRegularFile(kRouteTablePath, kMaxRouteTableBytes, &why);
    if (!fd.IsOpen()) {
        // A missing table gives empty text, which ParseRouteTable reads as no routes; any other
        // failure to open gives nothing.
        if (why == quorvix::OutsideFileError::Unreadable && errno == ENOENT) return std::string();
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        // A read cut short by a signal is retried rather than taken as failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        // The end of the file ends the read with all text so far.
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
        // One byte past the bound lets the parser refuse the table.
        if (text.size() > kMaxRouteTableBytes) return text;
    }
}

class SystemAdapters final : public IAdapterSource {
public:
    std::optional<std::vector<Adapter>> Read() override
    {
        const std::optional<std::vector<InterfaceEntry>> entries = ReadInterfaceList();
        if (!entries) {
            // perror adds the text of the errno that getifaddrs left.
            std::perror("quorvix: the network interfaces cannot be listed");
            return std::nullopt;
        }
        const std::optional<std::string> routes = ReadRouteTable();
        if (!routes) {
            std::fprintf(stderr, "quorvix: %s cannot be read\n", kRouteTablePath);
            return std::nullopt;
        }
        std::string error;
        std::optional<std::vector<Adapter>> adapters = AdaptersFrom(*entries, *routes, &error);
        // The reason goes to standard error and the nothing is passed on to the caller.
        if (!adapters) std::fprintf(stderr, "quorvix: %s\n", error.c_str());
        return adapters;
    }
};

}  // namespace

IAdapterSource& IAdapterSource::Production()
{
    // One instance, made on first use and kept for the rest of the program.
    static SystemAdapters source;
    return source;
}

std::optional<std::vector<Adapter>> ReadAdapters()
{
    return quorvix::Seam<IAdapterSource>::Get().Read();
}

}  // namespace netif
