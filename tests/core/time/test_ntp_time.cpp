// NTP timestamps: the calendar conversions of the first era, the fraction
// tables, and differences that stay right across the era change of 2036.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdint>

#include "NtpTime.h"

using quorvix::CNtpTime;
using quorvix::SYSTEMTIME;

namespace {

// The defaults give midnight on the given day. Each field is narrowed to the 16-bit width
// SYSTEMTIME uses.
SYSTEMTIME Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    SYSTEMTIME st;
    st.wYear = static_cast<uint16_t>(y);
    st.wMonth = static_cast<uint16_t>(mo);
    st.wDay = static_cast<uint16_t>(d);
    st.wHour = static_cast<uint16_t>(h);
    st.wMinute = static_cast<uint16_t>(mi);
    st.wSecond = static_cast<uint16_t>(s);
    st.wMilliseconds = static_cast<uint16_t>(ms);
    return st;
}

TEST(NtpTime, ConvertsCalendarDatesOfTheFirstEra)
{
    struct Case {
        SYSTEMTIME date;
        uint32_t seconds;
        uint32_t fraction;
        uint16_t dayOfWeek;
    };
    // Seconds count from 1900: for 1970, 70 years with 17 leap days give 25567 days × 86400 =
    // 2208988800. The last case is the era's final whole second, 0xFFFFFFFF, and 999 ms is its
    // largest fraction.
    const Case cases[] = {
        {Date(1900, 1, 1), 0, 0, 1},            // a Monday
        {Date(1970, 1, 1), 2208988800u, 0, 4},  // a Thursday
        {Date(1900, 3, 1), 59 * 86400, 0, 4},   // 1900 had no leap day
        {Date(2000, 2, 29, 12, 0, 0, 500), 3155673600u + 59 * 86400 + 43200, 2147483648u, 2},
        {Date(2024, 3, 5, 14, 7, 9, 1), 3918636429u, 4294967, 2},
        {Date(2036, 2, 7, 6, 28, 15, 999), 4294967295u, 4290672329u, 4},
    };
    for (const Case& c : cases) {
        const CNtpTime t = CNtpTime::FromSystemTime(c.date);
        EXPECT_EQ(t.GetSeconds(), c.seconds) << c.date.wYear;
        EXPECT_EQ(t.GetFraction(), c.fraction) << c.date.wYear;
        const SYSTEMTIME back = t.ToSystemTime();
        EXPECT_EQ(back.wYear, c.date.wYear);
        EXPECT_EQ(back.wMonth, c.date.wMonth);
        EXPECT_EQ(back.wDay, c.date.wDay);
        EXPECT_EQ(back.wHour, c.date.wHour);
        EXPECT_EQ(back.wMinute, c.date.wMinute);
        EXPECT_EQ(back.wSecond, c.date.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.date.wMilliseconds);
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.date.wYear;
    }
}

TEST(NtpTime, DayNumbersRoundTripOverTwoCenturies)
{
    // The range runs from 1900 to 2100, which walks both century rules: 1900 and 2100 have no leap
    // day, 2000 has one.
    const int64_t first = CNtpTime::DayNumber(1900, 1, 1);
    const int64_t last = CNtpTime::DayNumber(2100, 12, 31);
    EXPECT_EQ(first, CNtpTime::kJulianDay1900);
    int64_t year = 0, month = 0, day = 0;
    // The loop checks every day number in the range, not a sample, so a single wrong month length
    // anywhere breaks the round trip.
    for (int64_t n = first; n <= last; ++n) {
        CNtpTime::DateFromDayNumber(n, year, month, day);
        ASSERT_EQ(CNtpTime::DayNumber(year, month, day), n);
        ASSERT_GE(month, 1);
        ASSERT_LE(month, 12);
        ASSERT_GE(day, 1);
        ASSERT_LE(day, 31);
    }
    // The day before 1 March 2100 must be 28 February.
    CNtpTime::DateFromDayNumber(CNtpTime::DayNumber(2100, 3, 1) - 1, year, month, day);
    EXPECT_EQ(day, 28) << "2100 is no leap year";
}

TEST(NtpTime, FractionTablesRoundToTheNearestUnit)
{
    struct Case {
        uint32_t ms;
        uint32_t fraction;
    };
    // The fraction is 2^32/1000 per millisecond, rounded to nearest. 1 ms is 4294967.296, giving
    // 4294967; 999 ms is 4290672328.704, giving 4290672329; 500 ms is exactly 2^31.
    for (const Case c : {Case{0, 0}, Case{1, 4294967}, Case{500, 2147483648u}, Case{999, 4290672329u}}) {
        EXPECT_EQ(CNtpTime::MsToFraction(c.ms), c.fraction) << c.ms;
        EXPECT_EQ(CNtpTime::FractionToMs(c.fraction), c.ms) << c.ms;
    }
    // The last half millisecond rounds up to a whole second's worth.
    EXPECT_EQ(CNtpTime::FractionToMs(0xFFFFFFFFu), 1000u);
    // 0x40000000 is 2^30, a quarter of 2^32.
    EXPECT_DOUBLE_EQ(CNtpTime::FractionToSeconds(0x40000000u), 0.25);
}

TEST(NtpTime, DifferencesAreSignedAndHoldAcrossTheEraChange)
{
    struct Case {
        CNtpTime later;
        CNtpTime earlier;
        double seconds;
    };
    // These values hold only if the seconds difference is taken modulo 2^32 and read as signed.
    // For example, 1 − 0xFFFFFFFF gives 2, and 4 − 0xFFFFFFF0 gives 20, plus the 0.25 fraction.
    const Case cases[] = {
        {CNtpTime(1000, 0), CNtpTime(1000, 0), 0.0},
        {CNtpTime(1001, 0x80000000u), CNtpTime(1000, 0), 1.5},
        {CNtpTime(1001, 0), CNtpTime(1000, 0x80000000u), 0.5},
        // The first seconds of the second era against the last of the first.
        {CNtpTime(1, 0), CNtpTime(0xFFFFFFFFu, 0), 2.0},
        {CNtpTime(4, 0x40000000u), CNtpTime(0xFFFFFFF0u, 0), 20.25},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.later.Difference(c.earlier), c.seconds);
        EXPECT_DOUBLE_EQ(c.earlier.Difference(c.later), -c.seconds);
    }
    // Plus wraps the same way: 0xFFFFFFFF + 2 s lands on second 1 of the next era, and 1 − 2.5 s
    // lands on 0xFFFFFFFE and a half.
    EXPECT_EQ(CNtpTime(0xFFFFFFFFu, 0).Plus(2.0), CNtpTime(1, 0));
    EXPECT_EQ(CNtpTime(1, 0).Plus(-2.5), CNtpTime(0xFFFFFFFEu, 0x80000000u));
}

TEST(NtpTime, ReadsAndWritesNetworkOrder)
{
    // These are eight big-endian bytes, seconds then fraction. The fraction's low bit is set, so
    // any lost byte or swapped order shows.
    const uint8_t bytes[8] = {0xE9, 0x94, 0x1E, 0x2D, 0x80, 0x00, 0x00, 0x01};
    const CNtpTime t = CNtpTime::FromBytes(bytes);
    EXPECT_EQ(t.GetSeconds(), 0xE9941E2Du);
    EXPECT_EQ(t.GetFraction(), 0x80000001u);
    uint8_t out[8] = {};
    t.ToBytes(out);
    EXPECT_EQ(0, memcmp(out, bytes, 8));
    uint32_t seconds = 0, fraction = 0;
    t.ToNetwork(seconds, fraction);
    EXPECT_EQ(seconds, htonl(0xE9941E2Du));
    EXPECT_EQ(CNtpTime::FromNetwork(seconds, fraction), t);
    // Seconds first, then the fraction.
    EXPECT_LT(CNtpTime(1, 0xFFFFFFFFu), CNtpTime(2, 0));
    EXPECT_LT(CNtpTime(2, 1), CNtpTime(2, 2));
    // A default-constructed time is zero in both halves.
    EXPECT_EQ(CNtpTime().GetValue(), 0u);
}

TEST(NtpTime, ReducesClockTimesToTheirEra)
{
    using namespace std::chrono;
    // 06:28:15.250 on 7 February 2036 is the last second of era 0. Two seconds later the seconds
    // restart at 1. The Unix epoch, time_point{}, maps to 2208988800.
    const system_clock::time_point beforeWrap = sys_days{2036y / February / 7} + 6h + 28min + 15s + 250ms;
    const CNtpTime t = CNtpTime::FromTimePoint(beforeWrap);
    EXPECT_EQ(t.GetSeconds(), 0xFFFFFFFFu);
    EXPECT_EQ(t.GetFraction(), CNtpTime::MsToFraction(250));
    EXPECT_EQ(CNtpTime::FromTimePoint(beforeWrap + 2s).GetSeconds(), 1u);
    EXPECT_EQ(CNtpTime::FromTimePoint(system_clock::time_point{}).GetSeconds(), 2208988800u);
}

}  // namespace
