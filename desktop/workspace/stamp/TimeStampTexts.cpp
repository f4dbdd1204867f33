/*
 * Builds a signature's header and time-stamp line from a moment. The local variants break the
 * time_t down with localtime_r and add the zone's offset to the header. The World Time variant
 * breaks the server's UTC time down with gmtime_r. All of them share the English long date, the
 * dotted date and the optional identificator suffix.
 */
#include "TimeStampTexts.h"

#include "Clock.h"

#include <array>

namespace quorvix {
namespace {

// The record's header is read back by every later validation, so its names
// stay English whatever the machine's locale.
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

// Pads with zeros to at least two digits, so 5 becomes "05"; a wider value is written in full.
QString Two(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// "%d.%m.%Y %H:%M:%S"
QString DottedDateTime(const std::tm& t)
{
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and the +1900.
    return QStringLiteral("%1.%2.%3 %4:%5:%6")
        .arg(Two(t.tm_mday), Two(t.tm_mon + 1), QString::number(t.tm_year + 1900), Two(t.tm_hour), Two(t.tm_min),
             Two(t.tm_sec));
}

QString IdentitySuffix(const TimeStampIdentity& identity)
{
    // The suffix needs both the flag and a non-empty ID; otherwise the line ends with no
    // separator.
    if (identity.m_bInsertIdentificator && !identity.m_strSignatureID.isEmpty())
        return QStringLiteral(" \\ ") + identity.m_strSignatureID;
    return {};
}

// A signed number in at least two places, as printf's "%02ld" writes it.
QString SignedTwo(long value)
{
    return QString::asprintf("%02ld", value);
}

std::tm LocalBreakdown(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

QString LocalHeader(std::time_t when)
{
    return LongDateTime(LocalBreakdown(when)) + GmtOffsetText(when) + QStringLiteral(" GMT (internal PC clock)");
}

}  // namespace

std::time_t SigningTime()
{
    return std::chrono::system_clock::to_time_t(Seam<IClock>::Get().Now());
}

QString LongDateTime(const std::tm& t)
{
    // An out-of-range weekday or month falls back to index 0, so the arrays are never read outside
    // their bounds.
    const int day = (t.tm_wday >= 0 && t.tm_wday < 7) ? t.tm_wday : 0;
    const int month = (t.tm_mon >= 0 && t.tm_mon < 12) ? t.tm_mon : 0;
    return QStringLiteral("%1, %2 %3, %4 %5:%6:%7")
        .arg(QLatin1String(kDayNames[static_cast<std::size_t>(day)]),
             QLatin1String(kMonthNames[static_cast<std::size_t>(month)]), Two(t.tm_mday),
             QString::number(t.tm_year + 1900), Two(t.tm_hour), Two(t.tm_min), Two(t.tm_sec));
}

QString GmtOffsetText(std::time_t when)
{
    // The zone's own offset at that moment, summer time included: a header
    // signed in summer must not claim the winter offset.
    const long span = -LocalBreakdown(when).tm_gmtoff;
    const long totalHours = span / 3600;
    // Subtracting whole days keeps the hours below 24 in magnitude; the division truncates toward
    // zero for either sign.
    const long hours = totalHours - (span / 86400) * 24;
    const long minutes = span / 60 - totalHours * 60;
    return QStringLiteral(" ") + SignedTwo(hours) + QStringLiteral(":") + SignedTwo(minutes) + QStringLiteral(" ");
}

TimeStampLines LocalClockLines(std::time_t when, const TimeStampIdentity& identity)
{
    TimeStampLines lines;
    lines.m_strTimeStampLine = DottedDateTime(LocalBreakdown(when)) + IdentitySuffix(identity);
    lines.m_strSigningHeader = LocalHeader(when);
    return lines;
}

TimeStampLines PcClockLines(std::time_t when, const TimeStampIdentity& identity)
{
    TimeStampLines lines;
    lines.m_strTimeStampLine =
        DottedDateTime(LocalBreakdown(when)) + QStringLiteral(" (internal PC clock) ") + IdentitySuffix(identity);
    lines.m_strSigningHeader = LocalHeader(when);
    return lines;
}

TimeStampLines WorldTimeLines(std::chrono::system_clock::time_point utc, const TimeStampIdentity& identity)
{
    // Flooring to whole seconds first means a time 0.7 s into a second prints that second,
    // whatever rounding to_time_t itself would apply.
    const std::time_t when = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(utc));
    std::tm t{};
    // The fields stay in UTC to match the GMT wording, so no zone offset is added to this header.
    gmtime_r(&when, &t);
    TimeStampLines lines;
    lines.m_strSigningHeader = LongDateTime(t) + QStringLiteral(" GMT (World Time)");
    lines.m_strTimeStampLine = DottedDateTime(t) + QStringLiteral(" GMT") + IdentitySuffix(identity);
    return lines;
}

}  // namespace quorvix
