#pragma once
#include <memory>
#include <string>

#include "services/ads/AdRegistry.h"

// The wrapper of the A_Admob network; its creation and start are empty in this edition.
class Google_AdmobAdMgr : public AdBase {
public:
    static inline std::shared_ptr<Google_AdmobAdMgr> Instance;
    // Registers nothing: the network is not part of this edition.
    static void Create(K_SDK::ADTYPE /*adType*/, K_SDK::AdRegistry& /*registry*/) {}
    void Init() override {}
    void Update() override {}
    static std::string GetAdMobAppId() { return ""; }
    bool m_init = false;
};
