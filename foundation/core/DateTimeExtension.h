#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/core/DateTime.h"

// Unix time stamps and dates.
class DateTimeExtension {
public:
    // Seconds (or milliseconds) since 1970-01-01 UTC, cut towards zero; a date without a zone counts
    // as device-local time.
    static int64_t ToTimestamp(const DateTime& date, bool millisecond = false);
    // The UTC date of the time stamp, in local time when localTime is set. A time stamp outside the
    // representable dates logs an error and gives null.
    static std::optional<DateTime> ToDateTime(int64_t timestamp, bool localTime = false, bool millisecond = false);
    // Text that is not a whole number gives null without a message.
    static std::optional<DateTime> ToDateTime(std::string_view timestamp, bool localTime, bool millisecond);
};
