#pragma once
#include <memory>
#include <string>

#include "services/ads/AdRegistry.h"

// The wrapper of the A_TTAd network; its creation and start are empty in this edition.
class TTAdsMgr : public AdBase {
public:
    static inline std::shared_ptr<TTAdsMgr> Instance;
    // Registers nothing: the network is not part of this edition.
    static void Create(K_SDK::ADTYPE /*adType*/, K_SDK::AdRegistry& /*registry*/) {}
    void Init() override {}
    void RetryInitSdk() override {}
    // Native handlers (nothing calls them in this edition).
    void TTCallBack(const std::string& msg);
    void LogCallBack(const std::string& msg);
    void InitCallBack(const std::string& msg);
    void InterstitialClose(const std::string& msg);
    void RewardClose(const std::string& msg);
    void RewardCallBack(const std::string& msg);
};
