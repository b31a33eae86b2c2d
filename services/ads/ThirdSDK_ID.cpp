#include "services/ads/ThirdSDK_ID.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "foundation/core/JsonUtil.h"

namespace {
// Read at each call: the settings are few and asked for at start-up only.
std::string Setting(const char* key) {
    auto text = engine::Resources::LoadText("KSDK/ThirdSDK_ID");
    if (!text) return "";
    try {
        auto j = Kestrel::Core::JsonUtil::Json::parse(*text);
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : "";
    } catch (const std::exception&) {
        // The parser's message quotes the text, which holds the key.
        engine::Debug::LogWarning("KSDK/ThirdSDK_ID is damaged; ignored");
        return "";
    }
}

bool OnAndroid() { return engine::Application::platform() == engine::RuntimePlatform::Android; }
}  // namespace

std::string ThirdSDK_ID::MaxSdkKey() { return Setting("MaxSdkKey"); }

std::string ThirdSDK_ID::AppLovinSDKInterstitialAd() {
    return OnAndroid() ? Setting("AppLovinSDKInterstitialAd") : "";
}

std::string ThirdSDK_ID::AppLovinSDKrewardedAd() { return OnAndroid() ? Setting("AppLovinSDKrewardedAd") : ""; }
