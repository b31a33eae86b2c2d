/*
 * Declares a selector without state of its own: each call receives the registry to work on, and
 * ownership of the wrappers stays with the caller. The Show methods return nothing, so a caller
 * that must know whether an ad is available has to ask the matching Is method first.
 */
#pragma once
#include "services/ads/AdRegistry.h"

namespace K_SDK {

// Chooses the network of the bottom banner, the square banner and the native feed.
class AdBanner {
public:
    static AdReady IsBannerReady(const AdRegistry& registry, ADTYPE adtype);
    static AdReady IsCubeBannerReady(const AdRegistry& registry, ADTYPE adtype);
    static AdReady IsExpressFeedReady(const AdRegistry& registry, ADTYPE adtype);
    static void ShowBannerAd(const AdRegistry& registry, ADTYPE adtype);
    static void ShowCubeBannerAd(const AdRegistry& registry, ADTYPE adtype);
    static void ShowExpressFeedAd(const AdRegistry& registry, ADTYPE adtype);
    static void HideBannerAd(const AdRegistry& registry);
    static void HideCubeBannerAd(const AdRegistry& registry);
    static void HideExpressFeedAd(const AdRegistry& registry);

private:
    using Test = bool (AdBase::*)(ADTYPE);
    using Show = void (AdBase::*)(ADTYPE);
    // Test points to a virtual member, so the call still reaches an override in a derived wrapper.
    static AdReady IsReady(const AdRegistry& registry, ADTYPE adtype, Test test);
    static void ShowAd(const AdRegistry& registry, ADTYPE adtype, Test test, Show show, const char* prefix,
                       const char* suffix);
};

}  // namespace K_SDK
