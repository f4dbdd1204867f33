#pragma once
// The texts a signature carries about its time: the header line that goes
// into the signature record and the time-stamp line written below the
// signature, from the computer's clock or from a time server.
#include <QString>

#include <chrono>
#include <ctime>

namespace quorvix {

struct TimeStampLines {
    QString m_strSigningHeader;
    QString m_strTimeStampLine;
};

// What the lines may carry besides the time.
struct TimeStampIdentity {
    bool m_bInsertIdentificator = false;
    QString m_strSignatureID;
};

// The moment a signature is made: the computer's clock, through its seam,
// so that tests know the lines a signature gets.
std::time_t SigningTime();

// The long date and time, such as "Tuesday, March 05, 2024 14:07:09".
QString LongDateTime(const std::tm& time);

// The local zone's distance to GMT at `when` as " %H:%M ": positive west of
// Greenwich (" 05:00 "), the hours negative east of it (" -1:00 ").
QString GmtOffsetText(std::time_t when);

// Signing without the time server: the line reads "05.03.2024 14:07:09".
TimeStampLines LocalClockLines(std::time_t when, const TimeStampIdentity& identity);

// What stands while the time server is asked, and after the user gives up on
// it: the line reads "05.03.2024 14:07:09 (internal PC clock) ".
TimeStampLines PcClockLines(std::time_t when, const TimeStampIdentity& identity);

// The server's time, told in UTC: the line reads "05.03.2024 14:07:09 GMT".
TimeStampLines WorldTimeLines(std::chrono::system_clock::time_point utc, const TimeStampIdentity& identity);

}  // namespace quorvix
