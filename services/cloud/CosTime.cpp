/*
 * Asks one or two network sources for the current time and gives the caller a single answer in
 * Unix seconds, or 0 once every source asked has failed. Get creates a Round, which the reply
 * callbacks share and keep alive, and Start sends the requests for it. Each reply first checks
 * that the Round is still open and that it belongs to the current attempt, then either ends the
 * Round, restarts it once, or records its failure and leaves the decision to the replies still
 * pending.
 */
#include "services/cloud/CosTime.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/core/Time.h"
#include "foundation/core/HttpClient.h"
#include "foundation/core/Log.h"
#include "foundation/time/HttpTimeClient.h"
#include "foundation/time/TimeSourceSetting.h"
#include "services/analytics/CosAnalytics.h"

// The state of one Get across its attempts. done closes it for good, while generation only retires
// the replies of an earlier attempt.
struct CosTime::Round {
    std::string region;
    CallBack callBack;
    double start = 0;
    bool restarted = false;
    bool done = false;
    int generation = 0;  // replies of an abandoned attempt are ignored
    int pending = 0;
    std::string lastUrl;
    std::string lastMsg;
};

std::optional<int64_t> CosTime::ParseSeconds(const std::string& text) {
    if (text.size() < 10) return std::nullopt;
    int64_t value = 0;
    // Digits after the tenth are ignored, so the millisecond text "1700000000123" gives
    // 1700000000.
    for (size_t i = 0; i < 10; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<int64_t> CosTime::ParseStore(const std::string& body) { return ParseSeconds(body); }

std::optional<int64_t> CosTime::ParseMaker(const std::string& body) {
    nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    auto time = doc.find("time");
    if (time == doc.end()) return std::nullopt;
    if (time->is_string()) return ParseSeconds(time->get<std::string>());
    // A JSON number is turned back into text so that it obeys the same ten-digit rule; a negative
    // one fails on its minus sign.
    if (time->is_number_unsigned() || time->is_number_integer()) return ParseSeconds(time->dump());
    return std::nullopt;
}

void CosTime::Get(const std::string& region, CallBack callBack) {
    auto round = std::make_shared<Round>();
    round->region = region;
    round->callBack = std::move(callBack);
    round->start = engine::Time::realtimeSinceStartupAsDouble();
    Start(round);
}

void CosTime::Start(const std::shared_ptr<Round>& round) {
    using K_SDK::TimeSourceKind;
    const auto& setting = K_SDK::TimeSourceSetting::Current();
    struct Source {
        TimeSourceKind kind;
        bool store;
    };
    std::vector<Source> sources;
    if (round->region == "ap-hongkong")
        sources = {{TimeSourceKind::StoreLog, true}, {TimeSourceKind::EndpointInt, false}};
    else
        sources = {{TimeSourceKind::EndpointCn, false}};

    int generation = ++round->generation;
    round->pending = 0;
    std::vector<std::pair<std::string, bool>> urls;
    for (const auto& s : sources) {
        std::string base = setting.BaseUrl(s.kind);
        // A source without a configured address is left out, and the Round runs on the remaining
        // ones.
        if (base.empty()) continue;
        urls.emplace_back(base + K_SDK::TimeSourcePath(s.kind), s.store);
    }
    // The single failure exit of an attempt. It marks the Round done before calling out and
    // reports only the last failure recorded.
    auto finishFailed = [round] {
        round->done = true;
        Log::e("CosToken", round->lastUrl + " get time fail");
        if (!round->lastMsg.empty()) CosAnalytics::CosExc("CosTimeError", round->lastMsg);
        if (round->callBack) round->callBack(0);
    };
    if (urls.empty()) {
        round->lastUrl = "(no time source)";
        finishFailed();
        return;
    }
    // Counted in full before the first request goes out, so an early failure cannot bring the
    // count to zero while another source is still to be asked.
    round->pending = static_cast<int>(urls.size());
    for (const auto& entry : urls) {
        // Named copies: clang 14 lets no lambda capture a structured binding.
        const auto& url = entry.first;
        const bool store = entry.second;
        Kestrel::Core::HttpClient::Get(url, [round, generation, store, finishFailed](const Kestrel::Core::HttpRet& ret) {
            if (round->done || generation != round->generation) return;
            --round->pending;
            std::optional<int64_t> seconds;
            if (ret.isOk()) seconds = store ? ParseStore(ret.text()) : ParseMaker(ret.text());
            // 0 is what the caller receives for a failure, so a parsed "0000000000" counts as a
            // failed source.
            if (seconds && *seconds >= 1) {
                double elapsed = engine::Time::realtimeSinceStartupAsDouble() - round->start;
                // With kLateSeconds at 10, an answer after 12 s is dropped and the sources are
                // asked again; after that restart even a late answer is accepted, so the loop
                // ends.
                if (elapsed >= kLateSeconds && !round->restarted) {
                    round->restarted = true;
                    round->start = engine::Time::realtimeSinceStartupAsDouble();
                    // Start raises generation, which makes the other replies of this attempt fall
                    // out at the check above.
                    Start(round);
                    return;
                }
                round->done = true;
                if (round->callBack) round->callBack(*seconds);
                return;
            }
            round->lastUrl = engine::RedactUrl(ret.url);
            if (!ret.msg.empty()) round->lastMsg = ret.msg;
            // In the Hong Kong case with both sources set, the first failure takes pending from 2
            // to 1 and waits; the second takes it to 0 and ends the Round.
            if (round->pending == 0) finishFailed();
        })->SetMaxReplyBytes(K_SDK::HttpTimeClient::kMaxReplyBytes);
    }
}
