#pragma once
#include <memory>
#include <string>

#include "services/ads/AdRegistry.h"

namespace K_SDK {

// The wrapper of the A_GDT network; its creation and start are empty in this edition.
class GDTAdsMgr : public AdBase {
public:
    static inline std::shared_ptr<GDTAdsMgr> adsMgr;
    // Registers nothing: the network is not part of this edition.
    static void Create(K_SDK::ADTYPE /*adType*/, K_SDK::AdRegistry& /*registry*/) {}
    void Init() override {}
    void OnEvent(const std::string& /*actionId*/, const std::string& /*parameters*/) {}
};

}  // namespace K_SDK
