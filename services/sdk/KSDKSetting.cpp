/*
 * Reads the channel setting from a built-in JSON resource and keeps one record per run. Create
 * does the loading and repairs an empty channel name, and GetChannelName goes through it, so a
 * caller does not see the unrepaired name.
 */
#include "services/sdk/KSDKSetting.h"

#include <exception>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Resources.h"

namespace K_SDK {

namespace {
std::optional<KSDKSetting>& Cached() {
    static engine::PerRun<std::optional<KSDKSetting>> m_channel;
    return *m_channel;
}
}  // namespace

void to_json(Kestrel::Core::JsonUtil::Json& j, const KSDKSetting& s) {
    j = {{"channelName", s.channelName},
         {"defineSymbols", s.defineSymbols},
         {"iosChannelName", s.iosChannelName},
         {"iosDefineSymbols", s.iosDefineSymbols}};
}

void from_json(const Kestrel::Core::JsonUtil::Json& j, KSDKSetting& s) {
    using Kestrel::Core::JsonUtil;
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "channelName", s.channelName);
    JsonUtil::Read(j, "defineSymbols", s.defineSymbols);
    JsonUtil::Read(j, "iosChannelName", s.iosChannelName);
    JsonUtil::Read(j, "iosDefineSymbols", s.iosDefineSymbols);
}

const KSDKSetting& KSDKSetting::Create(bool reLoad) {
    auto& cached = Cached();
    if (cached && !reLoad) return *cached;
    // Filled apart from the cache, so a failed reload cannot leave a half-read record there.
    KSDKSetting record;
    try {
        auto text = engine::Resources::LoadText("KSDK/KSDKSetting");
        if (!text) throw std::runtime_error("missing");
        // Empty text or a JSON null parses to no record: the defaults, without a warning.
        if (text->find_first_not_of(" \t\r\n") != std::string::npos) {
            auto json = Kestrel::Core::JsonUtil::Json::parse(*text);
            if (!json.is_null()) record = json.get<KSDKSetting>();
        }
    } catch (const std::exception&) {
        engine::Debug::LogWarning("----------Resources/KSDK/KSDKSetting.json 配置文件错误!----------");
        // Parsing may have thrown after some fields were set; starting afresh gives complete
        // defaults, including "IOS" for the iOS channel.
        record = KSDKSetting{};
    }
    // A reload assigns into the existing record, so a reference obtained earlier in the run then
    // shows the new values. Callers that need a fixed value should copy it.
    cached = record;
    // Applied after every load, so a missing resource, an empty text and a record with an empty
    // name all end as "GooglePlay".
    if (cached->channelName.empty()) cached->channelName = "GooglePlay";
    return *cached;
}

std::string KSDKSetting::GetChannelName(bool reLoad) { return Create(reLoad).ChannelName(); }

}  // namespace K_SDK
