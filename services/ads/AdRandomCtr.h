#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/PerRun.h"

#include "services/ads/AdConfig.h"
#include "services/ads/ItemRandomObject.h"

namespace K_SDK {

// The weighting configuration of the networks and the weighted picks.
class AdRandomCtr {
public:
    static inline engine::PerRun<std::vector<ItemRandomObject>> cn;
    static inline engine::PerRun<std::vector<ItemRandomObject>> other;
    static inline engine::PerRun<std::vector<ItemRandomObject>> cnInterstitialAd;
    static inline engine::PerRun<std::vector<ItemRandomObject>> otherInterstitialAd;
    static inline engine::PerRun<int> oneAdPlayMaxCount{2};
    static inline engine::PerRun<int> oneAdPlayMaxCountInterstitialAd{2};
    static inline engine::PerRun<int> InterstitialAdWaitTime{240};

    // None: the built-in "adsdkconfig". A malformed text leaves the lists empty and the caps as they were.
    static void InitRandomConfig(const std::optional<std::string>& configJson);
    // Fetches a configuration; only a well-formed one replaces the current.
    static void InitRandomConfigUrl(const std::string& url);

    // The entry whose span of running weight holds a draw r in [0, total): s <= r < s + Weight.
    static ItemRandomObject GetItemRandom3(const std::vector<ItemRandomObject>& list);
    static ItemRandomObject GetRandomItem2(const std::vector<ItemRandomObject>& list);
    template <class T>
    static std::optional<std::vector<T>> GetRandomList(const std::vector<T>* list, int count);
    // Four bytes of the cryptographic source, little-endian.
    static int32_t GetRandomSeed();

    // Tests force the draw: given the total, answers r.
    static void SetDrawForTests(std::function<int(int total)> draw);

private:
    static void Apply(const AdConfig& config);
    static int Draw(int total);
};

template <class T>
std::optional<std::vector<T>> AdRandomCtr::GetRandomList(const std::vector<T>* list, int count) {
    if (!list) return std::nullopt;
    if (count <= 0 || count >= static_cast<int>(list->size())) return *list;
    int64_t total = 0;
    for (const T& e : *list) total += e.Weight + 1;
    std::mt19937 gen(static_cast<uint32_t>(GetRandomSeed()));
    std::uniform_int_distribution<int64_t> d(0, std::max<int64_t>(0, total - 1));
    std::vector<std::pair<int64_t, const T*>> scored;
    for (const T& e : *list) scored.emplace_back(e.Weight + d(gen) + 1, &e);
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<T> result;
    for (int i = 0; i < count; ++i) result.push_back(*scored[static_cast<size_t>(i)].second);
    return result;
}

}  // namespace K_SDK
