/*
 * Turns the text of the kernel's IPv4 routing table into one gateway per interface, and merges
 * interface-list entries into adapters. ParseRouteTable splits the text into lines, checks the
 * header, parses each row through Fields, Number and AddressField, and keeps one route per
 * interface by a choice rule; Dotted writes the chosen gateway. BuildAdapters groups entries by
 * name without the alias label, drops loopback interfaces and attaches each gateway. AdaptersFrom
 * runs both, and a single broken table line yields nothing at all.
 */
#include "NetInterfaces.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <cstdint>
#include <cstring>

namespace netif {
namespace {

// Route flags of the kernel's table.
constexpr uint32_t kRouteUp = 0x1;
constexpr uint32_t kRouteGateway = 0x2;
// The columns the table must hold: interface, destination, gateway, flags,
// reference count, use, metric, mask (the kernel writes three more).
constexpr std::size_t kRouteFields = 8;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Runs of blanks separate fields, and leading or trailing blanks give no field, so "  a  b " gives
// "a" and "b". The views point into line and live only as long as its text.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !IsBlank(line[pos])) ++pos;
        if (pos > start) fields.push_back(line.substr(start, pos - start));
    }
    return fields;
}

// An unsigned number written with exactly the digits of its field.
std::optional<uint32_t> Number(std::string_view field, int base)
{
    uint32_t value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, ec] = std::from_chars(field.data(), end, value, base);
    // from_chars takes no sign or prefix, and stop must reach the end: "1A" in base 16 gives 26,
    // while "1A " or an empty field gives nothing, as does a value above 32 bits.
    if (ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

// An address field: eight hexadecimal digits, the address's bytes as the
// kernel holds them, written as one number of this machine.
std::optional<uint32_t> AddressField(std::string_view field)
{
    // Exactly eight digits: a shorter or longer field is refused even when its number would fit.
    if (field.size() != 8) return std::nullopt;
    return Number(field, 16);
}

std::string Dotted(uint32_t kernelValue)
{
    in_addr address{};
    // The bits go unchanged into s_addr, which inet_ntop reads in network order; on a
    // little-endian machine "0101A8C0" is 0x0101A8C0, whose bytes C0 A8 01 01 give 192.168.1.1.
    std::memcpy(&address.s_addr, &kernelValue, sizeof kernelValue);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

bool Fail(std::string* error, std::size_t lineNumber, const std::string& why)
{
    if (error) *error = "routing table, line " + std::to_string(lineNumber) + ": " + why;
    return false;
}

struct Route {
    std::string interface;
    uint32_t destination = 0;
    uint32_t gateway = 0;
    uint32_t flags = 0;
    uint32_t metric = 0;
    uint32_t mask = 0;
};

bool ParseRoute(std::string_view line, std::size_t lineNumber, Route& route, std::string* error)
{
    const std::vector<std::string_view> fields = Fields(line);
    // Columns past the eighth are ignored; fewer refuse the whole table.
    if (fields.size() < kRouteFields) return Fail(error, lineNumber, "too few columns");
    const auto destination = AddressField(fields[1]);
    const auto gateway = AddressField(fields[2]);
    const auto mask = AddressField(fields[7]);
    const auto flags = fields[3].size() <= 8 ? Number(fields[3], 16) : std::nullopt;
    const auto metric = Number(fields[6], 10);
    // All fields are parsed first, then checked in column order, so the message names the first
    // bad column.
    if (!destination) return Fail(error, lineNumber, "destination is no address");
    if (!gateway) return Fail(error, lineNumber, "gateway is no address");
    if (!flags) return Fail(error, lineNumber, "flags are no hexadecimal number");
    if (!metric) return Fail(error, lineNumber, "metric is no number");
    if (!mask) return Fail(error, lineNumber, "mask is no address");
    route = {std::string(fields[0]), *destination, *gateway, *flags, *metric, *mask};
    return true;
}

}  // namespace

std::optional<Gateways> ParseRouteTable(std::string_view text, std::string* error)
{
    // A text of exactly kMaxRouteTableBytes is still taken.
    if (text.size() > kMaxRouteTableBytes) {
        if (error) *error = "routing table larger than " + std::to_string(kMaxRouteTableBytes) + " bytes";
        return std::nullopt;
    }
    struct Choice {
        std::string gateway;
        bool bDefault = false;
        uint32_t metric = 0;
    };
    std::map<std::string, Choice> chosen;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // pos moves past the newline, so a final newline ends the loop without an extra empty
        // line.
        pos = end + 1;
        ++lineNumber;
        // The first line must start with the Iface column; an empty text never gets here and gives
        // an empty map.
        if (lineNumber == 1) {
            const std::vector<std::string_view> header = Fields(line);
            if (header.empty() || header.front() != "Iface") {
                Fail(error, lineNumber, "no column header");
                return std::nullopt;
            }
            continue;
        }
        // Blank lines are skipped but still counted, so line numbers in errors match the text.
        if (Fields(line).empty()) continue;
        Route route;
        if (!ParseRoute(line, lineNumber, route, error)) return std::nullopt;
        // Only routes flagged both up and through a gateway, with a nonzero gateway, are chosen
        // from.
        if ((route.flags & (kRouteUp | kRouteGateway)) != (kRouteUp | kRouteGateway) || route.gateway == 0) continue;
        const bool bDefault = route.destination == 0 && route.mask == 0;
        const auto it = chosen.find(route.interface);
        if (it == chosen.end() || (bDefault && !it->second.bDefault) ||
            (bDefault == it->second.bDefault && route.metric < it->second.metric))
            chosen[route.interface] = {Dotted(route.gateway), bDefault, route.metric};
    }
    Gateways gateways;
    for (const auto& [name, choice] : chosen) gateways[name] = choice.gateway;
    return gateways;
}

std::vector<Adapter> BuildAdapters(const std::vector<InterfaceEntry>& entries, const Gateways& gateways)
{
    std::vector<Adapter> adapters;
    std::vector<bool> loopback;
    std::map<std::string, std::size_t> indexOf;
    for (const InterfaceEntry& entry : entries) {
        // The name up to the first colon: "eth0:1" joins "eth0", and a name without one stays
        // whole.
        const std::string name = entry.name.substr(0, entry.name.find(':'));
        auto it = indexOf.find(name);
        if (it == indexOf.end()) {
            // indexOf maps a name to its slot in adapters, so adapters keep the order of first
            // appearance.
            it = indexOf.emplace(name, adapters.size()).first;
            adapters.push_back({name, {}, {}});
            loopback.push_back(false);
        }
        if (entry.loopback) loopback[it->second] = true;
        // Entries that are not IPv4 still create the adapter, so an interface with no IPv4 address
        // is listed with no addresses.
        if (!entry.address.empty()) adapters[it->second].addresses.push_back({entry.address, entry.mask});
    }
    std::vector<Adapter> listed;
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        // Skipped after merging, so every alias of a loopback interface goes too.
        if (loopback[i]) continue;
        if (const auto gateway = gateways.find(adapters[i].name); gateway != gateways.end())
            adapters[i].gateway = gateway->second;
        listed.push_back(std::move(adapters[i]));
    }
    return listed;
}

std::optional<std::vector<Adapter>> AdaptersFrom(const std::vector<InterfaceEntry>& entries,
                                                 std::string_view routeTable, std::string* error)
{
    // Only the routing table can fail, so error is only set from it.
    const std::optional<Gateways> gateways = ParseRouteTable(routeTable, error);
    if (!gateways) return std::nullopt;
    return BuildAdapters(entries, *gateways);
}

}  // namespace netif
