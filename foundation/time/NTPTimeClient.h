#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/PerRun.h"

namespace K_SDK {

// Passes of NTP queries, one thread per server; results come back through the main-thread
// queue. A new pass starts 1 s after the last query of a pass has reported, until fixed.
class NTPTimeClient {
public:
    using Packet = std::array<uint8_t, 48>;

    class RequestNtp {
    public:
        RequestNtp(std::string url, std::function<void()> callBack) : ntpUrl(std::move(url)), callBack(std::move(callBack)) {}
        // Starts GetTime on a thread of its own.
        void AsyncStart();
        // The exchange itself; on the calling thread. Returns the Unix time, or the failure text.
        struct Outcome {
            int64_t time = 0;
            std::string error;
        };
        static Outcome GetTime(const std::string& url, uint16_t port, int receiveTimeoutMs);

        std::string ntpUrl;
        std::function<void()> callBack;
        int64_t NTPTime = 0;
    };

    // A client request with a random transmit time stamp (bytes 40 to 47) to match the reply by.
    static Packet MakeRequest(uint64_t nonce);
    // The Unix time of a reply, after checking that it answers this request: origin equal to
    // the nonce, server mode, stratum 1 to 15, a clock that is not unsynchronised, a non-zero
    // transmit time. nullopt for a reply that fails any of these.
    static std::optional<int64_t> ReadReply(const uint8_t* reply, size_t length, uint64_t nonce);
    // Seconds and fraction since 1900 to Unix seconds, rounded; seconds below 2^31 are taken as
    // the era after 2036.
    static int64_t ToUnix(uint32_t seconds, uint32_t fraction);

    // One pass over the hosts; while the time stays unknown the passes repeat after a pause of
    // 1 s doubling up to 60 s.
    static void GetTimeAsync();
    static constexpr double kFirstPause = 1.0;
    static constexpr double kMaxPause = 60.0;
    static int cbCount() { return s_cbCount; }
    static int passCount() { return s_passes; }
    // Joins every query thread and forgets the passes.
    static void ResetForTests();

private:
    static void RunPass();
    static inline int s_cbCount = 0;
    static inline int s_passes = 0;
    // The pause before the next pass, for one run.
    static inline engine::PerRun<double> s_pause{kFirstPause};
};

}  // namespace K_SDK
