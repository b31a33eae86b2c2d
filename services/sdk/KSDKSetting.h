#pragma once
#include <string>

#include "foundation/core/JsonUtil.h"

namespace K_SDK {

// The built-in channel setting "KSDK/KSDKSetting", loaded once and cached.
class KSDKSetting {
public:
    std::string channelName;
    std::string defineSymbols;  // build tooling only
    std::string iosChannelName = "IOS";
    std::string iosDefineSymbols;

    const std::string& ChannelName() const { return channelName; }

    // The cached record; loaded on the first call or with reLoad. A missing or broken resource gives
    // the defaults with a warning; an empty channel name becomes "GooglePlay".
    static const KSDKSetting& Create(bool reLoad = false);
    static std::string GetChannelName(bool reLoad = false);
};

void to_json(Kestrel::Core::JsonUtil::Json& j, const KSDKSetting& s);
void from_json(const Kestrel::Core::JsonUtil::Json& j, KSDKSetting& s);

}  // namespace K_SDK
