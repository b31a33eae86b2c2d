#pragma once
#include <memory>
#include <string>

#include "services/ads/AdRegistry.h"

// The wrapper of the A_VungleAd network; its creation and start are empty in this edition.
class VungleAdMgr : public AdBase {
public:
    static inline std::shared_ptr<VungleAdMgr> Instance;
    // Registers nothing: the network is not part of this edition.
    static void Create(K_SDK::ADTYPE /*adType*/, K_SDK::AdRegistry& /*registry*/) {}
    void Init() override {}
};
