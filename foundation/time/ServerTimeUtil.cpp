/*
 * Compares the answers of the HTTP and NTP clients, which both report through AddTime, and fixes
 * the clock on the first agreement. The lock guards the list alone; it is released before
 * SetGetTime is called.
 */
#include "foundation/time/ServerTimeUtil.h"

#include <optional>

#include "foundation/time/GetServerTime.h"

namespace K_SDK {

void ServerTimeUtil::AddTime(const std::string& timeUrl, int64_t l_time) {
    GetServerTime::RegisterReset();
    if (GetServerTime::IsGetServerTime()) return;
    const int64_t since = GetServerTime::SecondsSinceStart();
    std::optional<int64_t> agreed;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        bool replaced = false;
        for (auto& entry : s_entries)
            if (entry.source == timeUrl) {
                // An answer of 1000 arriving 10 s after start is kept as 990.
                entry.offset = l_time - since;
                replaced = true;
            }
        if (!replaced) s_entries.push_back({timeUrl, l_time - since});
        for (size_t i = 0; i < s_entries.size() && !agreed; ++i)
            for (size_t j = 0; j < s_entries.size(); ++j) {
                if (i == j) continue;
                // With offsets 1000, 1150 and 1090, the first pair differs by 150 and fails. The
                // first and third differ by 90, so 1000 plus the elapsed seconds becomes the time.
                int64_t gap = s_entries[i].offset - s_entries[j].offset;
                if ((gap < 0 ? -gap : gap) < kAgreement) {
                    agreed = s_entries[i].offset + since;
                    break;
                }
            }
    }
    if (agreed) GetServerTime::SetGetTime(*agreed);
}

std::vector<std::pair<std::string, int64_t>> ServerTimeUtil::timeDic() {
    const int64_t since = GetServerTime::SecondsSinceStart();
    std::lock_guard<std::mutex> lock(s_lock);
    std::vector<std::pair<std::string, int64_t>> out;
    for (const auto& entry : s_entries) out.emplace_back(entry.source, entry.offset + since);
    return out;
}

void ServerTimeUtil::Clear() {
    std::lock_guard<std::mutex> lock(s_lock);
    s_entries.clear();
}

}  // namespace K_SDK
