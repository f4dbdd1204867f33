/*
 * Converts NTP timestamps to and from system clock points, calendar breakdowns and big-endian
 * packet bytes, and does arithmetic on them. Milliseconds become fractions through a table built
 * at compile time, and fractions go back through floating point. Unix times are split with floor
 * division so times before 1970 keep a fraction between 0 and 999 ms. Calendar work goes through
 * Julian day numbers, counted from 1 January 1900.
 */
#include "NtpTime.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvix {
namespace {

constexpr double kFractionUnit = 4294967296.0;  // 2^32

// Entry i is i x 2^32 / 1000 to the nearest integer.
constexpr std::array<uint32_t, 1000> MakeFractionTable()
{
    std::array<uint32_t, 1000> table{};
    // Adding 500 before dividing rounds to nearest; entry 500 is exactly 2^31, half a second.
    for (uint64_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint32_t>(((i << 32) + 500) / 1000);
    return table;
}
constexpr std::array<uint32_t, 1000> kFractionTable = MakeFractionTable();

// Rounds toward minus infinity, where C++ division truncates: FloorDiv(-1500, 1000) is -2, not -1.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

uint32_t ReadBig32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void WriteBig32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

}  // namespace

CNtpTime CNtpTime::Now()
{
    return FromTimePoint(std::chrono::system_clock::now());
}

CNtpTime CNtpTime::FromTimePoint(std::chrono::system_clock::time_point t)
{
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    // For 1.5 s before 1970, ms is -1500, unixSeconds -2 and the remainder 500 ms, so the fraction
    // stays non-negative.
    const int64_t unixSeconds = FloorDiv(ms, 1000);
    // Adding the 1900 to 1970 offset and keeping 32 bits reduces the time to its era.
    const auto seconds = static_cast<uint32_t>(static_cast<uint64_t>(unixSeconds + kUnixEpochSeconds));
    return CNtpTime(seconds, MsToFraction(static_cast<uint32_t>(ms - unixSeconds * 1000)));
}

std::chrono::system_clock::time_point CNtpTime::ToTimePoint(std::chrono::system_clock::time_point clock) const
{
    constexpr int64_t kEra = int64_t{1} << 32;
    constexpr int64_t kNearChange = 24 * 60 * 60;
    const int64_t now =
        FloorDiv(std::chrono::duration_cast<std::chrono::milliseconds>(clock.time_since_epoch()).count(), 1000) +
        kUnixEpochSeconds;
    const int64_t era = FloorDiv(now, kEra);
    const auto distance = [now](int64_t seconds) { return seconds > now ? seconds - now : now - seconds; };
    // Near an era's end the next era can be nearer: with the clock at 2^32 - 100 s and a value of
    // 50 s, era 1 puts it 150 s away and wins over era 0.
    int64_t seconds = era * kEra + GetSeconds();
    for (const int64_t other : {era - 1, era + 1}) {
        const int64_t candidate = other * kEra + GetSeconds();
        if (distance(candidate) <= kNearChange && distance(candidate) < distance(seconds)) seconds = candidate;
    }
    // Fraction and 10^9 both fit in 32 bits, so the product fits in 64; the shift truncates to
    // whole nanoseconds.
    const auto fraction = std::chrono::nanoseconds((uint64_t{GetFraction()} * 1000000000u) >> 32);
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(seconds - kUnixEpochSeconds) + fraction));
}

CNtpTime CNtpTime::FromSystemTime(const SYSTEMTIME& st)
{
    const int64_t days = DayNumber(st.wYear, st.wMonth, st.wDay) - kJulianDay1900;
    const int64_t seconds = ((days * 24 + st.wHour) * 60 + st.wMinute) * 60 + st.wSecond;
    // Seconds are kept modulo 2^32, so a date from 2036 on gets its count within the next era.
    return CNtpTime(static_cast<uint32_t>(static_cast<uint64_t>(seconds)), MsToFraction(st.wMilliseconds));
}

SYSTEMTIME CNtpTime::ToSystemTime() const
{
    const int64_t s = GetSeconds();
    int64_t year = 0, month = 0, day = 0;
    // The seconds are unsigned, so the day is found by plain division in the first era.
    DateFromDayNumber(s / 86400 + kJulianDay1900, year, month, day);
    SYSTEMTIME st;
    st.wYear = static_cast<uint16_t>(year);
    st.wMonth = static_cast<uint16_t>(month);
    st.wDay = static_cast<uint16_t>(day);
    // 1 January 1900 has day number 2415021, and (2415021 + 1) % 7 is 1, a Monday with 0 as
    // Sunday.
    st.wDayOfWeek = static_cast<uint16_t>((s / 86400 + kJulianDay1900 + 1) % 7);
    st.wHour = static_cast<uint16_t>(s / 3600 % 24);
    st.wMinute = static_cast<uint16_t>(s / 60 % 60);
    st.wSecond = static_cast<uint16_t>(s % 60);
    st.wMilliseconds = static_cast<uint16_t>(FractionToMs(GetFraction()));
    return st;
}

int64_t CNtpTime::DayNumber(int64_t year, int64_t month, int64_t day)
{
    // The year is taken to begin in March, so the leap day ends it.
    int64_t m = 0, y = 0;
    if (month > 2) {
        m = month - 3;
        y = year;
    } else {
        m = month + 9;
        y = year - 1;
    }
    // For 1 January 1900 this gives 1 + 306 + 36159 + 657436 + 1721119 = 2415021, matching
    // kJulianDay1900.
    return day + (153 * m + 2) / 5 + 1461 * (y % 100) / 4 + 146097 * (y / 100) / 4 + 1721119;
}

void CNtpTime::DateFromDayNumber(int64_t dayNumber, int64_t& year, int64_t& month, int64_t& day)
{
    int64_t j = dayNumber - 1721119;
    int64_t y = (4 * j - 1) / 146097;
    j = 4 * j - 1 - 146097 * y;
    int64_t d = j / 4;
    j = (4 * d + 3) / 1461;
    d = 4 * d + 3 - 1461 * j;
    d = (d + 4) / 4;
    int64_t m = (5 * d - 3) / 153;
    d = 5 * d - 3 - 153 * m;
    d = (d + 5) / 5;
    y = 100 * y + j;
    // Months counted from March: values below 10 are March to December, the rest January and
    // February of the next year.
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        ++y;
    }
    year = y;
    month = m;
    day = d;
}

double CNtpTime::Difference(const CNtpTime& other) const
{
    // Reading the modular difference as signed: this 1.0 s, other 1.5 s gives -2^31, so seconds -1
    // plus fraction 0.5 makes -0.5.
    const auto delta = static_cast<int64_t>(m_time - other.m_time);
    const int64_t seconds = FloorDiv(delta, int64_t{1} << 32);
    const auto fraction = static_cast<uint32_t>(static_cast<uint64_t>(delta));
    return static_cast<double>(seconds) + FractionToSeconds(fraction);
}

CNtpTime CNtpTime::Plus(double seconds) const
{
    // A negative number of units wraps through the cast to uint64, so adding it moves the time
    // backward.
    const auto units = static_cast<int64_t>(std::llround(seconds * kFractionUnit));
    return CNtpTime(m_time + static_cast<uint64_t>(units));
}

CNtpTime CNtpTime::FromNetwork(uint32_t seconds, uint32_t fraction)
{
    uint8_t bytes[8];
    // Both words are taken as they lie in memory, in packet byte order, and read big-endian, so
    // the effect matches ntohl on each.
    std::copy_n(reinterpret_cast<const uint8_t*>(&seconds), 4, bytes);
    std::copy_n(reinterpret_cast<const uint8_t*>(&fraction), 4, bytes + 4);
    return FromBytes(bytes);
}

void CNtpTime::ToNetwork(uint32_t& seconds, uint32_t& fraction) const
{
    uint8_t bytes[8];
    ToBytes(bytes);
    std::copy_n(bytes, 4, reinterpret_cast<uint8_t*>(&seconds));
    std::copy_n(bytes + 4, 4, reinterpret_cast<uint8_t*>(&fraction));
}

CNtpTime CNtpTime::FromBytes(const uint8_t* bytes)
{
    return CNtpTime(ReadBig32(bytes), ReadBig32(bytes + 4));
}

void CNtpTime::ToBytes(uint8_t* bytes) const
{
    WriteBig32(bytes, GetSeconds());
    WriteBig32(bytes + 4, GetFraction());
}

uint32_t CNtpTime::MsToFraction(uint32_t milliseconds)
{
    // Inputs above 999 are clamped to the last entry.
    return kFractionTable[std::min<uint32_t>(milliseconds, 999)];
}

uint32_t CNtpTime::FractionToMs(uint32_t fraction)
{
    // Rounds to the nearest millisecond: 2^31 gives 500.
    return static_cast<uint32_t>(static_cast<double>(fraction) * 1000.0 / kFractionUnit + 0.5);
}

double CNtpTime::FractionToSeconds(uint32_t fraction)
{
    return static_cast<double>(fraction) / kFractionUnit;
}

}  // namespace quorvix
