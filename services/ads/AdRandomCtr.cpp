/*
 * Holds the advert weights and draws entries by them. InitRandomConfig parses a configuration and
 * Apply turns it into the per-language lists; InitRandomConfigUrl puts a downloaded text through
 * the same path once it has parsed. GetItemRandom3 and GetRandomItem2 then draw from whatever list
 * the caller passes. Generators are seeded from GetRandomSeed.
 */
#include "services/ads/AdRandomCtr.h"

#include <openssl/rand.h>

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Resources.h"
#include "foundation/core/HttpClient.h"
#include "foundation/core/Log.h"
#include "services/sdk/Tools.h"

namespace K_SDK {

namespace {
// An empty function means real random draws. Keeping it per run stops a forced draw from carrying
// over into the next run.
std::function<int(int)>& ForcedDraw() {
    static engine::PerRun<std::function<int(int)>> draw;
    return *draw;
}

// Reads key and value in step by index, so value must be at least as long as key. A value of 3
// becomes a Weight of 300.
std::vector<ItemRandomObject> Entries(const AdConfigItem& item) {
    std::vector<ItemRandomObject> list;
    for (size_t i = 0; i < item.key.size(); ++i) {
        ItemRandomObject e;
        e.name = item.key[i];
        e.Weight = item.value[i] * 100;
        e.item = static_cast<int>(i);
        // A name that ParseADTYPE cannot read stays in the list as A_Auto and keeps its weight.
        e.adtype = ParseADTYPE(item.key[i]).value_or(ADTYPE::A_Auto);
        list.push_back(std::move(e));
    }
    return list;
}
}  // namespace

void AdRandomCtr::InitRandomConfig(const std::optional<std::string>& configJson) {
    std::string text;
    if (!configJson) {
        text = engine::Resources::LoadText("adsdkconfig").value_or("");
        Log::i("=======使用广告默认配置!");
    } else {
        text = *configJson;
        Log::i("=======使用广告服务器配置!");
    }
    // Apply skips the two interstitial lists when the configuration has no such section, so
    // without this clearing they would keep entries of the previous one.
    cn->clear();
    other->clear();
    cnInterstitialAd->clear();
    otherInterstitialAd->clear();
    std::string why;
    std::optional<AdConfig> config = AdConfig::Parse(text, why);
    if (!config) {
        engine::Debug::LogWarning("advert weighting configuration ignored: " + why);
        return;
    }
    Apply(*config);
}

void AdRandomCtr::Apply(const AdConfig& config) {
    *oneAdPlayMaxCount = config.oneAdPlayMaxCount;
    *cn = Entries(config.cn);
    *other = Entries(config.other);
    if (config.InterstitialAd) {
        *oneAdPlayMaxCountInterstitialAd = config.InterstitialAd->oneAdPlayMaxCount;
        *InterstitialAdWaitTime = config.InterstitialAd->InterstitialAdTime;
        *cnInterstitialAd = Entries(config.InterstitialAd->cn);
        *otherInterstitialAd = Entries(config.InterstitialAd->other);
    }
}

void AdRandomCtr::InitRandomConfigUrl(const std::string& url) {
    Kestrel::Core::HttpClient::Get(url, [](const Kestrel::Core::HttpRet& ret) {
        if (!ret.isOk()) return;
        std::string body = ret.text();
        // The reply is checked before it replaces anything, and never logged.
        engine::Debug::Log("SeverConfig:" + std::to_string(body.size()) + " bytes");
        std::string why;
        // Parsed here only as a check. InitRandomConfig clears the lists before it parses, so
        // handing it a malformed body would lose the current weights.
        if (!AdConfig::Parse(body, why)) {
            engine::Debug::LogWarning("advert weighting download ignored: " + why);
            return;
        }
        InitRandomConfig(body);
    });
}

void AdRandomCtr::SetDrawForTests(std::function<int(int)> draw) {
    ForcedDraw() = std::move(draw);
}

int AdRandomCtr::Draw(int total) {
    // The distribution needs an upper bound of at least 0, and total - 1 would be -1 for a total
    // of 0.
    if (total <= 0) return 0;
    if (ForcedDraw()) return ForcedDraw()(total);
    // One generator of our own, seeded once: the game's shared one is left alone.
    static std::mt19937 gen(static_cast<uint32_t>(GetRandomSeed()));
    return std::uniform_int_distribution<int>(0, total - 1)(gen);
}

// Weights 30, 50 and 10 give a total of 90 and the spans 0-29, 30-79 and 80-89, so a draw of 35
// returns the second entry. An entry of weight 0 has an empty span and cannot be hit there.
ItemRandomObject AdRandomCtr::GetItemRandom3(const std::vector<ItemRandomObject>& list) {
    int64_t total = 0;
    for (const auto& e : list) total += e.Weight;
    // The sum is kept in 64 bits and capped, so that the cast to int cannot overflow.
    int r = Draw(static_cast<int>(std::min<int64_t>(total, INT32_MAX)));
    int64_t s = 0;
    for (const auto& e : list) {
        if (s <= r && r < s + e.Weight) return e;
        s += e.Weight;
    }
    // Reached when no span holds the draw, as when all weights are 0. One entry is then taken from
    // a reordered copy; an empty list gives a default entry.
    std::vector<ItemRandomObject> shuffled = Tools::RandomSortList(&list);
    return shuffled.empty() ? ItemRandomObject{} : shuffled.front();
}

// Walks the list, taking each passed weight off the draw: with weights 30 and 50, a draw of 45
// passes the first, becomes 15 and stops at the second. It seeds a generator for each call and
// does not use Draw, so a forced draw has no effect here.
ItemRandomObject AdRandomCtr::GetRandomItem2(const std::vector<ItemRandomObject>& list) {
    if (list.empty()) return {};
    int64_t total = 0;
    for (const auto& e : list) total += e.Weight;
    std::mt19937 gen(static_cast<uint32_t>(GetRandomSeed()));
    int64_t r = total > 0 ? std::uniform_int_distribution<int64_t>(0, total - 1)(gen) : 0;
    const ItemRandomObject* pick = &list.front();
    for (const auto& e : list) {
        if (e.Weight >= r) {
            pick = &e;
            break;
        }
        r -= e.Weight;
    }
    engine::Debug::Log("恭喜获得一个" + ToString(pick->adtype));
    return *pick;
}

int32_t AdRandomCtr::GetRandomSeed() {
    unsigned char b[4] = {0, 0, 0, 0};
    // RAND_bytes answers 1 on success; otherwise the four bytes come from std::random_device.
    if (RAND_bytes(b, sizeof b) != 1) {
        std::random_device rd;
        uint32_t v = rd();
        for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    }
    // Each byte is widened to unsigned before the shift, because a byte of 128 or more shifted by
    // 24 would overflow a signed int.
    uint32_t v = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
                 static_cast<uint32_t>(b[3]) << 24;
    return static_cast<int32_t>(v);
}

}  // namespace K_SDK
