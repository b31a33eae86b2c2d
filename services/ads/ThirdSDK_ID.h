#pragma once
#include <string>

// Settings of the live mediation network, read from the built-in resource "KSDK/ThirdSDK_ID"
// (filled in by the build). The SDK key goes to the SDK only: it is never logged.
class ThirdSDK_ID {
public:
    static std::string MaxSdkKey();
    // Unit ids on Android; "" on other platforms, where that kind never loads.
    static std::string AppLovinSDKInterstitialAd();
    static std::string AppLovinSDKrewardedAd();
    static std::string appsFlyerDevKey() { return ""; }
    static std::string appleAppID() { return ""; }
};
