#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace K_SDK {

// The kinds of HTTP time source; each has its own path and reply kind.
enum class TimeSourceKind { Ecommerce, Video, Retail, EndpointCn, EndpointInt, StoreLog, Cdn };
constexpr size_t kTimeSourceKinds = 7;

struct HttpTimeSource {
    std::string url;     // scheme and authority, "https://host[:port]"; empty: not used
    std::string marker;  // text that identifies this source in an address; empty: "//" + authority + "/"
};

// Where the clock looks for network time. Hosts are settings, never constants: the
// deployment ships them in the built-in resource "KSDK/TimeSourceSetting", tests point them
// at loopback fakes. With nothing configured the clock stays on the device's time.
struct TimeSourceSetting {
    std::array<HttpTimeSource, kTimeSourceKinds> http;
    std::vector<std::string> ntpUrl_en;
    std::vector<std::string> ntpUrl_cn;
    uint16_t ntpPort = 123;
    int ntpReceiveTimeoutMs = 4000;
    bool allowPlainHttp = false;  // test configurations only

    HttpTimeSource& source(TimeSourceKind kind) { return http[static_cast<size_t>(kind)]; }
    const HttpTimeSource& source(TimeSourceKind kind) const { return http[static_cast<size_t>(kind)]; }
    // The source's usable base URL, or empty when unset or not allowed (plain http).
    std::string BaseUrl(TimeSourceKind kind) const;
    std::string Marker(TimeSourceKind kind) const;

    // The setting in force: the one set, else the built-in resource (read once), else empty.
    static const TimeSourceSetting& Current();
    static void Set(TimeSourceSetting setting);
    // A malformed text gives nullopt.
    static std::optional<TimeSourceSetting> Parse(const std::string& json);
};

// The path of each kind, appended to its base URL.
const char* TimeSourcePath(TimeSourceKind kind);

}  // namespace K_SDK
