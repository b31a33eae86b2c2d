#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdSdk.h"
#include "services/ads/MaxAdUnitController.h"

// One rewarded unit of the mediation SDK: load, readiness, show, reward, and reload after each show.
class RewardedAdsController : public MaxAdUnitController {
public:
    using Reward = platform::AdSdk::Reward;
    using RewardAction = std::function<void(const std::string&, const Reward&)>;
    using FailAction = std::function<void(const std::string&, int)>;

    static std::shared_ptr<RewardedAdsController> Make() { return std::make_shared<RewardedAdsController>(); }

    RewardedAdsController& InitializeRewardedAds();
    RewardedAdsController& SetAdId(const std::string& unit);
    RewardedAdsController& LoadRewarded();
    bool CheckIsInitAndSetAdId() override;
    bool CheckAdIsReady();
    void ShowRewarded();

    Token AddOnAdReceivedRewardEvent(RewardAction action);
    void RemoveOnAdReceivedRewardEvent(Token token);
    // A show that failed to display; the game must hear that no reward follows.
    Token AddOnAdDisplayFailedEvent(FailAction action);

protected:
    void Load() override { LoadRewarded(); }

private:
    ListenerList<RewardAction> OnAdReceivedRewardEventL;
    ListenerList<FailAction> OnAdDisplayFailedEventL;
};
