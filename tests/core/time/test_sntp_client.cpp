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

// The short timeout keeps the refused and silent cases quick.
constexpr uint32_t kShortTimeoutMs = 300;

// The server's clock runs this far ahead of ours.
constexpr uint32_t kServerAheadSeconds = 3600;

// Builds the server's answer from the transmit time the client wrote into its request: the seconds
// are shifted ahead and the fraction is kept.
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
        // exchange records only the first request the server sees, so any later send cannot
        // overwrite it.
        if (!got.exchange(true)) seen = request;
        return GoodReply(request, Ahead(request));
    });
    CSntpClient client;
    client.SetTimeout(kShortTimeoutMs);
    SntpResult result;
    ASSERT_TRUE(client.GetServerTime("127.0.0.1", result, server.Port())) << client.GetLastError();
    ASSERT_EQ(seen.size(), quorvix::kSntpRequestSize);
    // 0x1B is leap indicator 0, version 3, mode 3 (client).
    EXPECT_EQ(seen[0], 0x1B);
    // Bytes 1 to 39 stay zero; only the transmit field at 40 to 47 carries the client's time.
    for (size_t i = 1; i < 40; ++i) EXPECT_EQ(seen[i], 0) << i;
    EXPECT_EQ(result.m_originateTime, RequestTime(seen));
    EXPECT_EQ(result.m_nStratum, 2);
    EXPECT_EQ(result.m_nLeapIndicator, 0);
    // Allows up to one second for the loopback round trip around the 3600 s lead.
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
    // Byte 0 packs leap indicator, version and mode. 0x23 is mode 3, a client. 0xE4 is leap
    // indicator 3. Byte 31 is the last byte of the originate field (24 to 31), and 32 and 40 start
    // the receive and transmit fields.
    const Case cases[] = {
        {"short", [](Bytes& r) { r.resize(47); }, SntpReplyError::kTooShort},
        {"client mode", [](Bytes& r) { r[0] = 0x23; }, SntpReplyError::kNotServerMode},
        {"stratum 0", [](Bytes& r) { r[1] = 0; }, SntpReplyError::kBadStratum},
        {"leap indicator 3", [](Bytes& r) { r[0] = 0xE4; }, SntpReplyError::kUnsynchronized},
        {"originate not ours", [](Bytes& r) { r[31] ^= 1; }, SntpReplyError::kOriginateMismatch},
        {"a clock never set, five seconds past an era's start",
         [](Bytes& r) {
             CNtpTime(5, 0).ToBytes(r.data() + 32);
             CNtpTime(5, 0).ToBytes(r.data() + 40);
         },
         SntpReplyError::kBeforeBuild},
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
        // 99 is a marker: had a refused reply been written into the result, it would be
        // overwritten.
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
    // The call must wait out the full timeout. The single request seen shows the client did not
    // resend.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kShortTimeoutMs));
    EXPECT_EQ(client.GetLastError(), se::kTimedOut);
    EXPECT_EQ(server.Requests(), 1);
}

TEST(SntpClient, FailsAtOnceWhenNothingListensOnThePort)
{
    // The server is destroyed at the end of the block, so its port has no listener when the client
    // sends.
    uint16_t port = 0;
    {
        // A port that was free a moment ago, on loopback.
        FakeSntpServer gone([](const Bytes&) -> std::optional<Bytes> { return std::nullopt; });
        port = gone.Port();
    }
    CSntpClient client;
    // The 2000 ms timeout against the 1500 ms bound tells a refusal reported by the system apart
    // from a plain wait for a reply.
    client.SetTimeout(2000);
    SntpResult result;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.GetServerTime("127.0.0.1", result, port));
    EXPECT_EQ(client.GetLastError(), se::kConnectionRefused);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

using std::chrono::system_clock;

// The local clock at whole NTP seconds (of any era, counted from 1900).
system_clock::time_point ClockAt(int64_t ntpSeconds)
{
    // kUnixEpochSeconds is subtracted to turn NTP seconds into system_clock time. Values of 2^32
    // and above give times in later eras.
    return system_clock::time_point(std::chrono::seconds(ntpSeconds - CNtpTime::kUnixEpochSeconds));
}

// A day after this program's build: the time the tests' exchanges happen at.
int64_t ADayAfterTheBuild()
{
    // EarliestServerTime is turned into NTP seconds (Unix seconds plus kUnixEpochSeconds), and one
    // day is added.
    return std::chrono::duration_cast<std::chrono::seconds>(quorvix::EarliestServerTime().time_since_epoch()).count() +
           CNtpTime::kUnixEpochSeconds + 24 * 3600;
}

// The one function that reads reply bytes, fed broken replies directly.
TEST(SntpReply, ParsesOnlyWellFormedServerReplies)
{
    // The narrowing to 32 bits keeps only the seconds within the current era, which is all an NTP
    // timestamp carries.
    const auto seconds = static_cast<uint32_t>(ADayAfterTheBuild());
    const CNtpTime sent(seconds, 0x12345678u);
    // The reply arrives one second after the request left.
    const system_clock::time_point destination = ClockAt(seconds + 1);
    Bytes request(48, 0);
    sent.ToBytes(request.data() + 40);
    // The server's time is ten seconds after the request, with the same fraction.
    const Bytes good = GoodReply(request, CNtpTime(seconds + 10, 0x12345678u));

    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        SntpReplyError error;
    };
    // More on byte 0: 0x0C is version 1; 0x64 is leap indicator 1 with version 4; 0x25 and 0x21
    // are modes 5 and 1; 0x04 and 0x2C are versions 0 and 5. A reply longer than 48 bytes is still
    // accepted.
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
    // The destination time is kept both as an NTP time and as the local clock reading it came
    // from.
    EXPECT_EQ(result.m_destinationTime, CNtpTime::FromTimePoint(destination));
    EXPECT_EQ(result.m_destinationClock, destination);
    EXPECT_EQ(result.m_transmitTime, CNtpTime(seconds + 10, 0x12345678u));
}

// A server's time names no era: it is taken in the local clock's, or in the
// next or the one before when the clock is near that change, and a time that
// then lies before this program's build counts as no answer.
TEST(SntpReply, TakesTheEraNearTheLocalClockAndNothingBeforeTheBuild)
{
    // One era is 2^32 seconds.
    constexpr int64_t kEra = int64_t{1} << 32;
    // This is the build time itself, in NTP seconds.
    const int64_t build = ADayAfterTheBuild() - 24 * 3600;
    const int64_t eraChange = kEra;  // 7 February 2036 06:28:16 UTC
    struct Case {
        const char* what;
        int64_t local;   // the local clock, NTP seconds counted from 1900
        int64_t server;  // the server's receive and transmit time, the same
        bool believed;   // else refused as before the build
    };
    const Case cases[] = {
        {"a server an hour ahead", build + 86400, build + 86400 + 3600, true},
        {"a server five seconds past an era's start", build + 86400, 5, false},
        {"the same in a later year", eraChange - 86400 * 365, 5, false},
        {"a server set back before the build", build + 86400, build - 60, false},
        {"a local clock left at 1 January 2000", 3155673600, build + 86400, true},
        {"the server just past the era change, the clock just before", eraChange - 10, eraChange + 4, true},
        {"the server just before the era change, the clock just past", eraChange + 10, eraChange - 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The request carries this time, so GoodReply echoes it as the originate time the parser
        // checks.
        const CNtpTime sent = CNtpTime::FromTimePoint(ClockAt(c.local));
        Bytes request(48, 0);
        sent.ToBytes(request.data() + 40);
        const Bytes reply = GoodReply(request, CNtpTime(static_cast<uint32_t>(c.server), 0));
        SntpResult result;
        const SntpReplyError error = quorvix::ParseSntpReply(reply, sent, ClockAt(c.local), result);
        EXPECT_EQ(error, c.believed ? SntpReplyError::kNone : SntpReplyError::kBeforeBuild);
        if (c.believed) {
            // Sent time equals destination time and the server's receive time equals its transmit
            // time, so both halves of the offset formula are server − local.
            EXPECT_NEAR(result.m_dLocalClockOffset, double(c.server - c.local), 1e-6);
        }
    }
}

}  // namespace
