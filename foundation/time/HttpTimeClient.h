#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/time/TimeSourceSetting.h"

namespace K_SDK {

// Asks the HTTP time sources one at a time, in the order of the system language, cycling
// until the server time is fixed. After each full cycle it pauses, 1 s doubling up to 60 s,
// so failing sources are never asked back to back.
class HttpTimeClient {
public:
    static constexpr double kFirstPause = 1.0;
    static constexpr double kMaxPause = 60.0;
    // A time reply is a number in a small JSON, XML or text body.
    static constexpr uint64_t kMaxReplyBytes = 4 * 1024;

    class RequestParseTime {
    public:
        RequestParseTime(std::string url, std::function<void()> action) : _url(std::move(url)), _action(std::move(action)) {}
        void Request();
        int64_t reqTimeStamp() const { return m_reqTimeStamp; }

    private:
        std::string _url;
        std::function<void()> _action;
        int64_t m_reqTimeStamp = 0;
    };

    // The asking order of the kinds for a Chinese or any other system language.
    static std::vector<TimeSourceKind> SourceOrder(bool chinese);
    // The reply kind of an address by its markers, tested in the fixed marker order.
    static std::optional<TimeSourceKind> KindOf(const std::string& url, const TimeSourceSetting& setting);
    // The Unix time in a reply body; 0 when there is none.
    static int64_t ReadTime(TimeSourceKind kind, const std::string& body);
    // Cuts the value to its first 10 characters and reads them as a whole number.
    static int64_t FirstTenDigits(const std::string& value);

    static void GetHttpTimeAsync();
    static void RequestHttpTime();

    static const std::vector<std::string>& sortUrls() { return s_sortUrls; }
    static size_t index() { return s_index; }
    static double nextPause() { return s_pause; }
    static void ResetForTests();

private:
    static inline std::vector<std::string> s_sortUrls;
    static inline size_t s_index = 0;
    static inline double s_pause = kFirstPause;
};

}  // namespace K_SDK
