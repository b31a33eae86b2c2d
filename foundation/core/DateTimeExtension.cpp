/*
 * Converts between dates and Unix time stamps by moving the tick count by the 1970 offset and
 * scaling it to seconds or milliseconds. The text overload only parses, then hands over to the
 * numeric one, which does the range handling and logging.
 */
#include "foundation/core/DateTimeExtension.h"

#include <charconv>

#include <fmt/format.h>

#include "foundation/core/DataTimeExtensionConst.h"
#include "foundation/core/Log.h"

int64_t DateTimeExtension::ToTimestamp(const DateTime& date, bool millisecond) {
    const DateTime utc = date.ToUniversalTime();
    return (utc.Ticks() - DataTimeExtensionConst::TiksUtc1970) /
           (millisecond ? DateTime::kTicksPerMillisecond : DateTime::kTicksPerSecond);
}

std::optional<DateTime> DateTimeExtension::ToDateTime(int64_t timestamp, bool localTime, bool millisecond) {
    const int64_t factor = millisecond ? DateTime::kTicksPerMillisecond : DateTime::kTicksPerSecond;
    int64_t ticks = 0;
    std::optional<DateTime> date;
    // Both steps are overflow-checked, since a huge time stamp would otherwise wrap into a
    // plausible date; on overflow date stays empty and takes the error path below.
    if (!__builtin_mul_overflow(timestamp, factor, &ticks) &&
        !__builtin_add_overflow(ticks, DataTimeExtensionConst::TiksUtc1970, &ticks))
        date = DateTime::FromTicks(ticks, DateTimeKind::Utc);
    if (!date) {
        Log::e(fmt::format("时间戳转本地时间错误:{0}", timestamp));
        return std::nullopt;
    }
    return localTime ? date->ToLocalTime() : date;
}

std::optional<DateTime> DateTimeExtension::ToDateTime(std::string_view timestamp, bool localTime, bool millisecond) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(timestamp.data(), timestamp.data() + timestamp.size(), value);
    // from_chars stops at the first character it can't use, so the end check rejects "12a".
    if (timestamp.empty() || ec != std::errc{} || end != timestamp.data() + timestamp.size()) return std::nullopt;
    return ToDateTime(value, localTime, millisecond);
}
