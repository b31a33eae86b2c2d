/*
 * Holds the addresses and limits that the HTTP and NTP clients work from. Current fills the shared
 * setting from a JSON resource on first use, unless Set has supplied one. BaseUrl decides by
 * scheme whether a source may be used, and Marker yields the text by which a reply's address is
 * recognised later.
 */
#include "foundation/time/TimeSourceSetting.h"

#include <nlohmann/json.hpp>

#include "engine/core/PerRun.h"
#include "engine/core/Resources.h"
#include "foundation/core/Log.h"

namespace K_SDK {

namespace {
engine::PerRun<std::optional<TimeSourceSetting>> g_current;

// Position i is the JSON key for http[i], so changing the order would load addresses into the
// wrong slots.
const char* const kKindNames[kTimeSourceKinds] = {"ecommerce", "video",       "retail", "endpointCn",
                                                  "endpointInt", "storeLog", "cdn"};
}  // namespace

const char* TimeSourcePath(TimeSourceKind kind) {
    switch (kind) {
        case TimeSourceKind::Ecommerce: return "/rest/api3.do?api=mtop.common.getTimestamp";
        case TimeSourceKind::Video: return "/checktime";
        case TimeSourceKind::Retail: return "/api/ct.do";
        case TimeSourceKind::EndpointCn:
        case TimeSourceKind::EndpointInt: return "/time_json.php";
        case TimeSourceKind::StoreLog: return "/play/log/timestamp";
        case TimeSourceKind::Cdn: return "/";
    }
    return "/";
}

// An empty result means the source is not used: GetHttpTimeAsync leaves it out of its list. The
// scheme test is case-sensitive.
std::string TimeSourceSetting::BaseUrl(TimeSourceKind kind) const {
    const std::string& url = source(kind).url;
    if (url.rfind("https://", 0) == 0) return url;
    if (allowPlainHttp && url.rfind("http://", 0) == 0) return url;
    return {};
}

std::string TimeSourceSetting::Marker(TimeSourceKind kind) const {
    const HttpTimeSource& s = source(kind);
    if (!s.marker.empty()) return s.marker;
    std::string base = BaseUrl(kind);
    size_t scheme = base.find("://");
    if (scheme == std::string::npos) return {};
    // Adding 1 skips the colon, so a base whose authority is "host" gives "//host/". The closing
    // slash keeps "host" from matching a longer name that begins the same way.
    return base.substr(scheme + 1) + "/";  // "//authority/"
}

const TimeSourceSetting& TimeSourceSetting::Current() {
    // Defaults are stored before the resource is read, so a missing or malformed resource is not
    // loaded again on every call.
    if (!*g_current) {
        *g_current = TimeSourceSetting{};
        if (auto text = engine::Resources::LoadText("KSDK/TimeSourceSetting")) {
            if (auto parsed = Parse(*text))
                *g_current = std::move(*parsed);
            else
                Log::w("KSDK/TimeSourceSetting is malformed; no time sources are used");
        }
    }
    return **g_current;
}

void TimeSourceSetting::Set(TimeSourceSetting setting) {
    *g_current = std::move(setting);
}

std::optional<TimeSourceSetting> TimeSourceSetting::Parse(const std::string& json) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    // A member of the wrong type, such as text for ntpPort, makes value throw, and the whole
    // setting is then rejected. Absent members take the defaults given here.
    try {
        TimeSourceSetting s;
        if (auto http = doc.find("http"); http != doc.end() && http->is_object())
            for (size_t i = 0; i < kTimeSourceKinds; ++i)
                if (auto entry = http->find(kKindNames[i]); entry != http->end() && entry->is_object()) {
                    s.http[i].url = entry->value("url", std::string{});
                    s.http[i].marker = entry->value("marker", std::string{});
                }
        s.ntpUrl_en = doc.value("ntp_en", std::vector<std::string>{});
        s.ntpUrl_cn = doc.value("ntp_cn", std::vector<std::string>{});
        s.ntpPort = doc.value("ntpPort", static_cast<uint16_t>(123));
        s.ntpReceiveTimeoutMs = doc.value("ntpReceiveTimeoutMs", 4000);
        s.allowPlainHttp = doc.value("allowPlainHttp", false);
        return s;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace K_SDK
