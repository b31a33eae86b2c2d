#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace K_SDK {

// The answers of every time source, in the order the sources first answered. Each is kept
// as an offset from the real time at its arrival, so answers that came at different moments
// are compared as of now.
class ServerTimeUtil {
public:
    static constexpr int64_t kAgreement = 100;  // seconds, exclusive

    // Enters one source's answer (replacing its earlier one) and fixes the server time as soon
    // as two different sources agree: the earliest-entered source with a partner gives it.
    static void AddTime(const std::string& timeUrl, int64_t l_time);
    // Each source's answer advanced to now.
    static std::vector<std::pair<std::string, int64_t>> timeDic();
    static void Clear();

private:
    struct Entry {
        std::string source;
        int64_t offset;  // answer minus whole seconds since start at arrival
    };
    static inline std::mutex s_lock;
    static inline std::vector<Entry> s_entries;
};

}  // namespace K_SDK
