#pragma once
#include <memory>
#include <string>

#include "services/ads/AdRegistry.h"
#include "services/ads/DuvoADAsset.h"

// The wrapper of the A_DuvoAD network; its creation and start are empty in this edition.
class DuvoADManager : public AdBase {
public:
    static inline std::shared_ptr<DuvoADManager> Instance;
    // Registers nothing: the network is not part of this edition.
    static void Create(K_SDK::ADTYPE /*adType*/, K_SDK::AdRegistry& /*registry*/) {}
    void Init() override {}
    void Update() override {}
    static void LoadRecommendAd() {}
    static void ReLoadReward() {}
    // The network's configuration record; none (after an alert) when it is missing.
    static std::unique_ptr<DuvoADAsset> GetDuvoADConfig();
};
