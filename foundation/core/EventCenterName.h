#pragma once
#include <array>
#include <string_view>

namespace K_SDK {

// A member stands for the text of its own name: sending RewardClose by enum or as "RewardClose" is one event.
enum class EventCenterName {
    PlayVideoName = 0,
    PlayInterstitialName = 1,
    RewardComplete = 2,
    RewardClose = 3,
    RewardFail = 4,
    InterstitialClose = 5,
    AdClose = 6,
    PlayAd = 7,
    TopOnEcpm = 8,
    UserInfo = 9,
    LoginOut = 10,
    SwitchAccount = 11,
    IDFA = 12,
    LanguageChanged = 13,
    OnUserDataSignError = 14,
    Ecpm = 15,
    ADSourceName = 16,
};

// The member's name; empty for a value outside the enum.
constexpr std::string_view ToString(EventCenterName name) {
    constexpr std::array<std::string_view, 17> kNames{
        "PlayVideoName", "PlayInterstitialName", "RewardComplete", "RewardClose", "RewardFail",
        "InterstitialClose", "AdClose", "PlayAd", "TopOnEcpm", "UserInfo",
        "LoginOut", "SwitchAccount", "IDFA", "LanguageChanged", "OnUserDataSignError",
        "Ecpm", "ADSourceName"};
    const auto index = static_cast<size_t>(name);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace K_SDK
