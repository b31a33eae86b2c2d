#pragma once
#include <memory>
#include <string>

#include "services/ads/AdRegistry.h"

// The wrapper of the A_VIVO network; its creation and start are empty in this edition.
class VIVOAdsMgr : public AdBase {
public:
    static inline std::shared_ptr<VIVOAdsMgr> Instance;
    // Registers nothing: the network is not part of this edition.
    static void Create(K_SDK::ADTYPE /*adType*/, K_SDK::AdRegistry& /*registry*/) {}
    void Init() override {}
};
