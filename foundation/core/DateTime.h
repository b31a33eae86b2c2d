#pragma once
#include <cstdint>
#include <optional>

enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date and time: 100-nanosecond ticks from 0001-01-01 00:00 (years 1 to 9999), and the
// zone it is read in. Local and unspecified dates are read in the device's zone (the TZ setting).
class DateTime {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    DateTime() = default;
    // Null outside years 1 to 9999.
    static std::optional<DateTime> FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Null for a date or time that does not exist.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    int64_t Ticks() const { return m_Ticks; }
    DateTimeKind Kind() const { return m_Kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(m_Ticks / (3600 * kTicksPerSecond) % 24); }
    int Minute() const { return static_cast<int>(m_Ticks / (60 * kTicksPerSecond) % 60); }
    int Second() const { return static_cast<int>(m_Ticks / kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(m_Ticks / kTicksPerMillisecond % 1000); }

    // An unspecified date counts as local here; a UTC date is returned as it is.
    DateTime ToUniversalTime() const;
    // An unspecified date counts as UTC here; a local date is returned as it is.
    DateTime ToLocalTime() const;

    bool operator==(const DateTime&) const = default;

private:
    DateTime(int64_t ticks, DateTimeKind kind) : m_Ticks(ticks), m_Kind(kind) {}
    void Civil(int& year, int& month, int& day) const;

    int64_t m_Ticks = 0;
    DateTimeKind m_Kind = DateTimeKind::Unspecified;
};
