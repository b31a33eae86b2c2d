#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The holiday calendar's reply: public holidays and the weekend days that are make-up working days,
// each as "yyyyMMdd".
struct HolidayAndNotRestDay {
    std::vector<std::string> holiday;
    std::vector<std::string> notrestday;

    // None when the text is not such a record (an empty text included).
    static std::optional<HolidayAndNotRestDay> Parse(const std::string& text);
};

// The day's cached calendar in the preference "HolidayAndNotRestDay".
struct LocalHolidayAndNotRestDay {
    int64_t getTime = 0;  // trusted seconds when the reply came
    std::string msg;      // the reply as received

    std::string ToJson() const;
    static std::optional<LocalHolidayAndNotRestDay> Parse(const std::string& text);
};
