/*
 * Does the calendar and time zone arithmetic behind DateTime. Dates pass through a day count from
 * 1970-01-01, which DaysFromCivil and CivilFromDays convert in both directions. Zone changes ask
 * the C library for the local rules and then shift the ticks. Divisions of values that may lie
 * before 1970 round down, so that earlier dates fall on the right day and second.
 */
#include "foundation/core/DateTime.h"

#include <algorithm>
#include <ctime>

#include "foundation/core/DataTimeExtensionConst.h"

namespace {

constexpr int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February belong to the previous year here, which puts the leap day at the very
    // end of a year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: (153 * k + 2) / 5 gives 0, 31, 61, 92 for March to June.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 has era 4 and doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing. The last term matters on the final day of an era:
    // 146096 gives 145999 / 365 = 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March start: January and February return to the next calendar year.
    year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

// Rounds towards minus infinity for a positive b: -1 / 10 gives -1, where plain division gives 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// A zone shift near year 1 or year 9999 could leave the valid range, so it is held at the limit.
int64_t Clamp(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, DateTime::kMaxTicks); }

}  // namespace

std::optional<DateTime> DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    int y, m, d;
    // Converting back exposes a day the month lacks: 31 April returns as 1 May, and 1 differs from
    // 31.
    CivilFromDays(days, y, m, d);
    if (d != day) return std::nullopt;  // 31 April and the like
    const int64_t unixSeconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return DateTime(DataTimeExtensionConst::TiksUtc1970 + unixSeconds * kTicksPerSecond +
                        millisecond * kTicksPerMillisecond,
                    kind);
}

void DateTime::Civil(int& year, int& month, int& day) const {
    CivilFromDays(FloorDiv(m_Ticks - DataTimeExtensionConst::TiksUtc1970, kTicksPerDay), year, month, day);
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

DateTime DateTime::ToUniversalTime() const {
    if (m_Kind == DateTimeKind::Utc) return *this;
    // The wall-clock reading handed to the C library, which knows the zone's offset at that moment.
    const int64_t sinceEpoch = m_Ticks - DataTimeExtensionConst::TiksUtc1970;
    const int64_t wholeSeconds = FloorDiv(sinceEpoch, kTicksPerSecond);
    // The C library works in whole seconds, so the rest is kept aside and added at the end. It is
    // never negative, even before 1970.
    const int64_t fraction = sinceEpoch - wholeSeconds * kTicksPerSecond;
    int y, mo, d;
    CivilFromDays(FloorDiv(wholeSeconds, 86400), y, mo, d);
    // One second before 1970 gives -1 + 86400 = 86399, that is 23:59:59.
    const int64_t secondOfDay = wholeSeconds - FloorDiv(wholeSeconds, 86400) * 86400;
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is 124 and 2.
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = static_cast<int>(secondOfDay / 3600);
    local.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    local.tm_sec = static_cast<int>(secondOfDay % 60);
    // A negative value lets mktime decide whether daylight saving time applies.
    local.tm_isdst = -1;
    const std::time_t utc = std::mktime(&local);
    return DateTime(Clamp(DataTimeExtensionConst::TiksUtc1970 + static_cast<int64_t>(utc) * kTicksPerSecond + fraction),
                    DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (m_Kind == DateTimeKind::Local) return *this;
    const std::time_t utc =
        static_cast<std::time_t>(FloorDiv(m_Ticks - DataTimeExtensionConst::TiksUtc1970, kTicksPerSecond));
    std::tm local{};
    // Without a zone answer the ticks stay unshifted and only the kind changes.
    if (!localtime_r(&utc, &local)) return DateTime(m_Ticks, DateTimeKind::Local);
    // The offset is added to the full ticks, so fractions of a second survive; an offset of 3600
    // adds 36,000,000,000 ticks.
    return DateTime(Clamp(m_Ticks + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond), DateTimeKind::Local);
}
