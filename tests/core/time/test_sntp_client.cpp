// The SNTP client against a time server on loopback, and the checks a reply
// must pass before its time is believed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "FakeSntpServer.h"
#include "SntpClient.h"
#include "SocketErrors.h"

using namespace sntptest;
using quorvix::CNtpTime;
using quorvix::CSntpClient;
using quorvix::SntpReplyError;
using quorvix::SntpResult;
namespace se = quorvix::socketerror;

namespace {

constexpr uint32_t kShortTimeoutMs = 300;

// The server's clock runs this far ahead of ours.
constexpr uint32_t kServerAheadSeconds = 3600;

CNtpTime Ahead(const Bytes& request)
{
    const CNtpTime sent = RequestTime(request);
    return CNtpTime(sent.GetSeconds() + kServerAheadSeconds, sent.GetFraction());
}

TEST(SntpClient, SendsOneClientRequestAndTakesTheServersTime)
{
    Bytes seen;
    std::atomic<bool> got{false};
    FakeSntpServer server([&](const Bytes& request) -> std::optional<Bytes> {
        if (!got.exchange(true)) seen = request;
        return GoodReply(request, Ahead(request));
    });
    CSntpClient client;
    client.SetTimeout(kShortTimeoutMs);
    SntpResult result;
    ASSERT_TRUE(client.GetServerTime("127.0.0.1", result, server.Port())) << client.GetLastError();
    ASSERT_EQ(seen.size(), quorvix::kSntpRequestSize);
    EXPECT_EQ(seen[0], 0x1B);
    for (size_t i = 1; i < 40; ++i) EXPECT_EQ(seen[i], 0) << i;
    EXPECT_EQ(result.m_originateTime, RequestTime(seen));
    EXPECT_EQ(result.m_nStratum, 2);
    EXPECT_EQ(result.m_nLeapIndicator, 0);
    EXPECT_NEAR(result.m_dLocalClockOffset, kServerAheadSeconds, 1.0);
    EXPECT_EQ(client.GetLastError(), 0);
    EXPECT_EQ(client.GetTimeout(), kShortTimeoutMs);
    EXPECT_EQ(CSntpClient().GetTimeout(), 5000u);
}

TEST(SntpClient, RefusesEveryReplyThatFailsTheClientChecks)
{
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        SntpReplyError error;
    };
    const Case cases[] = {
        {"short", [](Bytes& r) { r.resize(47); }, SntpReplyError::kTooShort},
        {"client mode", [](Bytes& r) { r[0] = 0x23; }, SntpReplyError::kNotServerMode},
        {"stratum 0", [](Bytes& r) { r[1] = 0; }, SntpReplyError::kBadStratum},
        {"leap indicator 3", [](Bytes& r) { r[0] = 0xE4; }, SntpReplyError::kUnsynchronized},
        {"originate not ours", [](Bytes& r) { r[31] ^= 1; }, SntpReplyError::kOriginateMismatch},
    };
    for (const Case& c : cases) {
        FakeSntpServer server([&](const Bytes& request) -> std::optional<Bytes> {
            Bytes reply = GoodReply(request, Ahead(request));
            c.spoil(reply);
            return reply;
        });
        CSntpClient client;
        client.SetTimeout(kShortTimeoutMs);
        SntpResult result;
        result.m_nStratum = 99;
        EXPECT_FALSE(client.GetServerTime("127.0.0.1", result, server.Port())) << c.name;
        EXPECT_EQ(client.GetReplyError(), c.error) << c.name;
        EXPECT_NE(client.GetLastError(), 0) << c.name;
        EXPECT_EQ(result.m_nStratum, 99) << c.name << ": a refused reply leaves the result alone";
    }
}

TEST(SntpClient, TimesOutWhenTheServerIsSilent)
{
    FakeSntpServer server([](const Bytes&) -> std::optional<Bytes> { return std::nullopt; });
    CSntpClient client;
    client.SetTimeout(kShortTimeoutMs);
    SntpResult result;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.GetServerTime("127.0.0.1", result, server.Port()));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kShortTimeoutMs));
    EXPECT_EQ(client.GetLastError(), se::kTimedOut);
    EXPECT_EQ(server.Requests(), 1);
}

TEST(SntpClient, FailsAtOnceWhenNothingListensOnThePort)
{
    uint16_t port = 0;
    {
        // A port that was free a moment ago, on loopback.
        FakeSntpServer gone([](const Bytes&) -> std::optional<Bytes> { return std::nullopt; });
        port = gone.Port();
    }
    CSntpClient client;
    client.SetTimeout(2000);
    SntpResult result;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.GetServerTime("127.0.0.1", result, port));
    EXPECT_EQ(client.GetLastError(), se::kConnectionRefused);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

// The one function that reads reply bytes, fed broken replies directly.
TEST(SntpReply, ParsesOnlyWellFormedServerReplies)
{
    const CNtpTime sent(3918636429u, 0x12345678u);
    const CNtpTime destination(3918636430u, 0);
    Bytes request(48, 0);
    sent.ToBytes(request.data() + 40);
    const Bytes good = GoodReply(request, CNtpTime(3918636439u, 0x12345678u));

    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        SntpReplyError error;
    };
    const Case cases[] = {
        {"good", [](Bytes&) {}, SntpReplyError::kNone},
        {"good with extension bytes", [](Bytes& r) { r.resize(68, 0xAA); }, SntpReplyError::kNone},
        {"version 1", [](Bytes& r) { r[0] = 0x0C; }, SntpReplyError::kNone},
        {"leap second pending", [](Bytes& r) { r[0] = 0x64; }, SntpReplyError::kNone},
        {"stratum 15", [](Bytes& r) { r[1] = 15; }, SntpReplyError::kNone},
        {"empty", [](Bytes& r) { r.clear(); }, SntpReplyError::kTooShort},
        {"header only", [](Bytes& r) { r.resize(4); }, SntpReplyError::kTooShort},
        {"broadcast mode", [](Bytes& r) { r[0] = 0x25; }, SntpReplyError::kNotServerMode},
        {"symmetric mode", [](Bytes& r) { r[0] = 0x21; }, SntpReplyError::kNotServerMode},
        {"version 0", [](Bytes& r) { r[0] = 0x04; }, SntpReplyError::kBadVersion},
        {"version 5", [](Bytes& r) { r[0] = 0x2C; }, SntpReplyError::kBadVersion},
        {"leap indicator 3", [](Bytes& r) { r[0] = 0xE4; }, SntpReplyError::kUnsynchronized},
        {"stratum 0 (kiss of death)", [](Bytes& r) { r[1] = 0; }, SntpReplyError::kBadStratum},
        {"stratum 16", [](Bytes& r) { r[1] = 16; }, SntpReplyError::kBadStratum},
        {"no transmit time", [](Bytes& r) { std::fill(r.begin() + 40, r.begin() + 48, 0); },
         SntpReplyError::kNoTransmitTime},
        {"originate zero", [](Bytes& r) { std::fill(r.begin() + 24, r.begin() + 32, 0); },
         SntpReplyError::kOriginateMismatch},
        {"originate fraction off", [](Bytes& r) { r[31] ^= 0x80; }, SntpReplyError::kOriginateMismatch},
        // A server whose clock was never set counts from the start of the era.
        {"transmit time a tick past zero", [](Bytes& r) { CNtpTime(0, 1).ToBytes(r.data() + 40); },
         SntpReplyError::kNoTransmitTime},
        {"no receive time", [](Bytes& r) { std::fill(r.begin() + 32, r.begin() + 40, 0); },
         SntpReplyError::kNoReceiveTime},
    };
    for (const Case& c : cases) {
        Bytes reply = good;
        c.spoil(reply);
        SntpResult result;
        EXPECT_EQ(quorvix::ParseSntpReply(reply, sent, destination, result), c.error) << c.name;
    }

    SntpResult result;
    ASSERT_EQ(quorvix::ParseSntpReply(good, sent, destination, result), SntpReplyError::kNone);
    // ((receive - originate) + (transmit - destination)) / 2: (10 + 9.07...) / 2
    EXPECT_NEAR(result.m_dLocalClockOffset, (19.0 + CNtpTime::FractionToSeconds(0x12345678u)) / 2, 1e-9);
    EXPECT_EQ(result.m_destinationTime, destination);
    EXPECT_EQ(result.m_transmitTime, CNtpTime(3918636439u, 0x12345678u));
}

}  // namespace
