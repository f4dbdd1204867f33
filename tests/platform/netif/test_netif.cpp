// The adapter list over made-up sources: the interface list as the system
// gives it and the text of the kernel's routing table.
#include "NetInterfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using netif::Adapter;
using netif::InterfaceEntry;

namespace {

// The kernel's header line and its column layout.
const std::string kHeader =
    "Iface\tDestination\tGateway "
    "\tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n";

// Route builds one line of the table. RefCnt and Use are fixed at 0, and MTU, Window and IRTT end
// the line with padding. Addresses are eight hexadecimal digits in reversed byte order: "0102A8C0"
// is read as C0 A8 02 01, which is 192.168.2.1.
std::string Route(const std::string& iface, const std::string& destination, const std::string& gateway,
                  const std::string& flags, const std::string& metric, const std::string& mask)
{
    return iface + "\t" + destination + "\t" + gateway + "\t" + flags + "\t0\t0\t" + metric + "\t" + mask +
           "\t0\t0\t0                                                                               \n";
}

// Names keeps the adapters' order, so comparisons check order as well as membership.
std::vector<std::string> Names(const std::vector<Adapter>& adapters)
{
    std::vector<std::string> names;
    for (const Adapter& a : adapters) names.push_back(a.name);
    return names;
}

TEST(RouteTable, GatewaysComeFromTheHexadecimalFieldsOfRoutesThroughOne)
{
    const std::string table = kHeader +
                              // a link route without gateway, then wlan0's default route via 192.168.2.1
                              Route("wlan0", "0002A8C0", "00000000", "0001", "600", "00FFFFFF") +
                              Route("wlan0", "00000000", "0102A8C0", "0003", "600", "00000000") +
                              // usb0 reaches one network through 169.254.2.1, no default
                              Route("usb0", "0000000A", "0102FEA9", "0003", "0", "000000FF") +
                              // eth0: a network route first, then two defaults; the lower metric wins
                              Route("eth0", "0000000A", "0101000A", "0003", "5", "000000FF") +
                              Route("eth0", "00000000", "FE01000A", "0003", "200", "00000000") +
                              Route("eth0", "00000000", "0201000A", "0003", "100", "00000000") +
                              // a route that is down, and one flagged without gateway, count for nothing
                              Route("tun0", "00000000", "01010101", "0002", "0", "00000000") +
                              Route("tap0", "00000000", "01010101", "0001", "0", "00000000") + "\n";
    // The error text is filled only on failure and is printed if the assertion fails.
    std::string error;
    const auto gateways = netif::ParseRouteTable(table, &error);
    ASSERT_TRUE(gateways) << error;
    const netif::Gateways expected = {{"wlan0", "192.168.2.1"}, {"usb0", "169.254.2.1"}, {"eth0", "10.0.1.2"}};
    EXPECT_EQ(*gateways, expected);
}

TEST(RouteTable, EmptyTextOrHeaderAloneHoldsNoRoutes)
{
    // None of these texts has a route line after a header. Each parses to an empty result rather
    // than an error.
    for (const std::string& text : {std::string(), kHeader, std::string("Iface Destination")}) {
        const auto gateways = netif::ParseRouteTable(text);
        ASSERT_TRUE(gateways) << text;
        EXPECT_TRUE(gateways->empty());
    }
}

TEST(RouteTable, BrokenLinesAreRefusedWithWhereAndWhy)
{
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"no header", Route("eth0", "00000000", "0101000A", "0003", "0", "00000000"),
         "routing table, line 1: no column header"},
        {"too few columns", kHeader + "eth0\t00000000\t0101000A\t0003\t0\t0\t0\n",
         "routing table, line 2: too few columns"},
        {"gateway not hex", kHeader + Route("eth0", "00000000", "01G1000A", "0003", "0", "00000000"),
         "routing table, line 2: gateway is no address"},
        {"gateway short", kHeader + Route("eth0", "00000000", "101000A", "0003", "0", "00000000"),
         "routing table, line 2: gateway is no address"},
        {"gateway long", kHeader + Route("eth0", "00000000", "00101000A", "0003", "0", "00000000"),
         "routing table, line 2: gateway is no address"},
        {"gateway signed", kHeader + Route("eth0", "00000000", "-101000A", "0003", "0", "00000000"),
         "routing table, line 2: gateway is no address"},
        {"destination not hex", kHeader + Route("eth0", "0000000Z", "0101000A", "0003", "0", "00000000"),
         "routing table, line 2: destination is no address"},
        {"flags not hex", kHeader + Route("eth0", "00000000", "0101000A", "00x3", "0", "00000000"),
         "routing table, line 2: flags are no hexadecimal number"},
        {"flags too long", kHeader + Route("eth0", "00000000", "0101000A", "000000003", "0", "00000000"),
         "routing table, line 2: flags are no hexadecimal number"},
        {"metric not decimal", kHeader + Route("eth0", "00000000", "0101000A", "0003", "1A", "00000000"),
         "routing table, line 2: metric is no number"},
        {"metric overflows", kHeader + Route("eth0", "00000000", "0101000A", "0003", "4294967296", "00000000"),
         "routing table, line 2: metric is no number"},
        {"mask missing digits", kHeader + Route("eth0", "00000000", "0101000A", "0003", "0", "0000"),
         "routing table, line 2: mask is no address"},
        {"a good line, then a broken one",
         kHeader + Route("eth0", "00000000", "0101000A", "0003", "0", "00000000") + "\n" + "wlan0 garbage\n",
         "routing table, line 4: too few columns"},
        {"larger than the bound", kHeader + std::string(netif::kMaxRouteTableBytes, ' '),
         "routing table larger than 4194304 bytes"},
    };
    // Each case must fail and give exactly the expected error text.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(netif::ParseRouteTable(c.text, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// Entries flagged as loopback ("lo" and "lo:0") are left out. The alias "eth0:1" adds its address
// as eth0's second address instead of becoming an adapter of its own. Adapters appear in the order
// their names first occur: eth0, usb0, wlan0.
TEST(Adapters, ListedInTheSystemsOrderWithAddressesMasksAndGateway)
{
    // As the system lists them: every interface once without address, then
    // the IPv4 entries, aliases with their label.
    const std::vector<InterfaceEntry> entries = {
        {"lo", true, "", ""},
        {"eth0", false, "", ""},
        {"usb0", false, "", ""},
        {"wlan0", false, "", ""},
        {"lo", true, "127.0.0.1", "255.0.0.0"},
        {"eth0", false, "10.0.1.20", "255.255.255.0"},
        {"usb0", false, "169.254.2.2", "255.255.0.0"},
        {"eth0:1", false, "10.0.7.3", "255.255.255.128"},
        {"lo:0", true, "127.0.0.2", "255.0.0.0"},
    };
    const std::string table = kHeader + Route("eth0", "00000000", "0101000A", "0003", "100", "00000000") +
                              Route("usb0", "0000FEA9", "0102FEA9", "0003", "0", "0000FFFF");
    std::string error;
    const auto adapters = netif::AdaptersFrom(entries, table, &error);
    ASSERT_TRUE(adapters) << error;
    ASSERT_EQ(Names(*adapters), (std::vector<std::string>{"eth0", "usb0", "wlan0"}));

    const Adapter& eth0 = (*adapters)[0];
    ASSERT_EQ(eth0.addresses.size(), 2u);
    EXPECT_EQ(eth0.addresses[0].address, "10.0.1.20");
    EXPECT_EQ(eth0.addresses[0].mask, "255.255.255.0");
    EXPECT_EQ(eth0.addresses[1].address, "10.0.7.3");
    EXPECT_EQ(eth0.addresses[1].mask, "255.255.255.128");
    EXPECT_EQ(eth0.gateway, "10.0.1.1");

    const Adapter& usb0 = (*adapters)[1];
    ASSERT_EQ(usb0.addresses.size(), 1u);
    EXPECT_EQ(usb0.addresses[0].address, "169.254.2.2");
    EXPECT_EQ(usb0.gateway, "169.254.2.1");

    // No IPv4 address and no route: listed, with nothing.
    const Adapter& wlan0 = (*adapters)[2];
    EXPECT_TRUE(wlan0.addresses.empty());
    EXPECT_EQ(wlan0.gateway, "");
}

TEST(Adapters, LoopbackAloneGivesNoAdapterAndABrokenTableNoList)
{
    // Only loopback entries give a successful but empty list.
    const std::vector<InterfaceEntry> loopbackOnly = {{"lo", true, "", ""}, {"lo", true, "127.0.0.1", "255.0.0.0"}};
    const auto none = netif::AdaptersFrom(loopbackOnly, kHeader);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    const std::vector<InterfaceEntry> eth0 = {{"eth0", false, "10.0.1.20", "255.255.255.0"}};
    // A broken routing table fails the whole call, and no partial adapter list comes back.
    EXPECT_FALSE(netif::AdaptersFrom(eth0, kHeader + "eth0 00000000\n"));
}

// The running system's list never holds loopback and lists each name once.
TEST(Adapters, SystemListLeavesLoopbackOut)
{
    // This reads the live machine, so only properties that hold on any host are checked, not
    // particular names.
    const auto adapters = netif::ReadAdapters();
    ASSERT_TRUE(adapters);
    std::vector<std::string> names = Names(*adapters);
    for (const std::string& name : names) {
        EXPECT_NE(name, "lo");
        EXPECT_EQ(name.find(':'), std::string::npos);
    }
    // After sorting, equal names sit next to each other. adjacent_find returning end() means no
    // name appears twice.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
