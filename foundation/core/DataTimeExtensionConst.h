/*
 * Holds date pattern texts and the offset DateTime uses to move between ticks since year 1 and
 * Unix time.
 */
#pragma once
#include <cstdint>

struct DataTimeExtensionConst {
    static constexpr const char* DateTimeFormatString = "yyyy-MM-dd HH:mm:ss";
    static constexpr const char* DateHmFormatString = "yyyy-MM-dd HH:mm";
    static constexpr const char* DateFormatString = "yyyy-MM-dd";
    // 100-nanosecond ticks from 0001-01-01 to 1970-01-01 UTC.
    static constexpr int64_t TiksUtc1970 = 621355968000000000;
};
