/*
 * Converts the holiday calendar and its cached record from and to JSON. Parsing is all or nothing:
 * one entry of the wrong type yields no result.
 */
#include "services/auth/HolidayAndNotRestDay.h"

#include <nlohmann/json.hpp>

namespace {
// A missing or null key counts as an empty list. On false, out may already hold some days, so the
// caller must discard it.
bool ReadDays(const nlohmann::json& doc, const char* key, std::vector<std::string>& out) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return true;
    if (!it->is_array()) return false;
    for (const auto& day : *it) {
        if (!day.is_string()) return false;
        out.push_back(day.get<std::string>());
    }
    return true;
}
}  // namespace

std::optional<HolidayAndNotRestDay> HolidayAndNotRestDay::Parse(const std::string& text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    HolidayAndNotRestDay days;
    if (!ReadDays(doc, "holiday", days.holiday) || !ReadDays(doc, "notrestday", days.notrestday)) return std::nullopt;
    return days;
}

std::string LocalHolidayAndNotRestDay::ToJson() const {
    nlohmann::ordered_json j;
    j["getTime"] = getTime;
    j["msg"] = msg;
    // Without the replace handler, dump throws on invalid UTF-8 in msg; with it, bad bytes become
    // replacement characters.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<LocalHolidayAndNotRestDay> LocalHolidayAndNotRestDay::Parse(const std::string& text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    LocalHolidayAndNotRestDay record;
    auto time = doc.find("getTime");
    auto msg = doc.find("msg");
    // Both fields are required with their exact types: a getTime of 12.5 or "12" is refused.
    if (time == doc.end() || !time->is_number_integer() || msg == doc.end() || !msg->is_string()) return std::nullopt;
    record.getTime = time->get<int64_t>();
    record.msg = msg->get<std::string>();
    return record;
}
