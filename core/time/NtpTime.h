#pragma once
// CNtpTime: an NTP timestamp, whole seconds since 1 January 1900 00:00 UTC in
// the high 32 bits and the fraction of a second in units of 2^-32 s in the low
// 32 bits. The calendar conversions work in the first NTP era (1900 to 2036);
// differences and sums are taken modulo 2^64 and read as signed, so two values
// that lie within 68 years of each other compare correctly across the era
// change of February 2036.
#include <chrono>
#include <cstdint>

namespace quorvix {

// A calendar breakdown with the field names the time code was written against.
struct SYSTEMTIME {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;      // 1 to 12
    uint16_t wDayOfWeek = 0;  // 0 Sunday
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

class CNtpTime {
public:
    // Julian day number of 1 January 1900.
    static constexpr int64_t kJulianDay1900 = 2415021;
    // Seconds from 1 January 1900 to 1 January 1970.
    static constexpr int64_t kUnixEpochSeconds = 2208988800;

    CNtpTime() = default;
    explicit CNtpTime(uint64_t value) : m_time(value) {}
    CNtpTime(uint32_t seconds, uint32_t fraction) : m_time((uint64_t{seconds} << 32) | fraction) {}

    // The computer's clock, UTC.
    static CNtpTime Now();
    // A point of the system clock, reduced to its era (seconds kept to 32 bits).
    static CNtpTime FromTimePoint(std::chrono::system_clock::time_point t);
    // The whole time this value stands for, which names no era of its own:
    // taken in the era of clock, or in the next or the previous one when that
    // puts it within a day of clock (a clock near an era's change), so a
    // count from an era's start is never read as a time in an era that the
    // clock is years away from.
    std::chrono::system_clock::time_point ToTimePoint(std::chrono::system_clock::time_point clock) const;

    static CNtpTime FromSystemTime(const SYSTEMTIME& st);
    SYSTEMTIME ToSystemTime() const;

    static int64_t DayNumber(int64_t year, int64_t month, int64_t day);
    static void DateFromDayNumber(int64_t dayNumber, int64_t& year, int64_t& month, int64_t& day);

    // this - other in seconds, negative when this is the earlier value; the
    // modular difference read as signed, so it holds across an era change.
    double Difference(const CNtpTime& other) const;
    // This time moved by a number of seconds, modulo the era.
    CNtpTime Plus(double seconds) const;

    static CNtpTime FromNetwork(uint32_t seconds, uint32_t fraction);
    void ToNetwork(uint32_t& seconds, uint32_t& fraction) const;
    // The eight bytes of a timestamp field of a packet, big-endian.
    static CNtpTime FromBytes(const uint8_t* bytes);
    void ToBytes(uint8_t* bytes) const;

    uint32_t GetSeconds() const { return static_cast<uint32_t>(m_time >> 32); }
    uint32_t GetFraction() const { return static_cast<uint32_t>(m_time); }
    uint64_t GetValue() const { return m_time; }

    static uint32_t MsToFraction(uint32_t milliseconds);
    static uint32_t FractionToMs(uint32_t fraction);
    static double FractionToSeconds(uint32_t fraction);

    friend bool operator==(const CNtpTime&, const CNtpTime&) = default;
    friend auto operator<=>(const CNtpTime& a, const CNtpTime& b) { return a.m_time <=> b.m_time; }

private:
    uint64_t m_time = 0;
};

}  // namespace quorvix
