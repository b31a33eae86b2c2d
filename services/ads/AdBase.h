#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "foundation/core/JsonUtil.h"
#include "engine/core/TypeName.h"
#include "services/ads/IAdInterface.h"

// Base of one network wrapper: forwards the contract to its inner adapter and announces shows.
class AdBase : public IAdInterface {
public:
    bool IsInitOk = false;
    std::shared_ptr<IAdInterface> m_IAd;
    std::string AppID;
    ADTYPE adType = ADTYPE::A_Auto;

    void Init() override {}
    virtual void RegisterInit() {}
    void RetryInitSdk() override {}
    virtual void Update() {}

    bool IsBannerReady(ADTYPE adtype) override;
    void ShowBannerAd(ADTYPE adtype) override;
    void HideBannerAd() override;
    bool IsCubeReady(ADTYPE adtype) override;
    void ShowClueAd(ADTYPE adtype) override;
    void HideClueAd() override;
    bool IsInterAdReady(ADTYPE adtype) override;
    bool IsInterAd_WaitTimeReady(ADTYPE adtype) override;
    void ShowInterstitialAd_WaitTime(ADTYPE adtype) override;
    void ShowInterstitialAd(ADTYPE adtype) override;
    bool IsRewardAdReady(ADTYPE adtype) override;
    void ShowRewardAd(ADTYPE adtype) override;
    void ShowRewardAdConfig() override;
    void ShowRewardAd2() override;
    bool IsFullScreenVideoAdReady() override;
    void ShowFullScreenVideoAd() override;
    bool IsExpressFeedReady(ADTYPE adtype) override;
    void ShowExpressFeedAd(ADTYPE adtype) override;
    void HideExpressFeedAd() override;
    void OnExitGame() override;

    // Alerts when a non-empty id list has an empty entry.
    static void CheckID(ADTYPE type, const std::vector<std::string>& appID);

    template <class T>
    static std::shared_ptr<T> CreateObj(ADTYPE type) {
        auto obj = std::make_shared<T>();
        obj->adType = type;
        obj->Init();
        return obj;
    }
    // Refuses a type already in the registry.
    template <class T, class Registry>
    static std::shared_ptr<T> CreateObj(ADTYPE type, Registry& dic) {
        for (auto& [key, _] : dic)
            if (key == type) {
                engine::Debug::LogWarning("== 已经创建过了:" + K_SDK::ToString(type));
                return nullptr;
            }
        auto obj = CreateObj<T>(type);
        dic.emplace_back(type, obj);
        return obj;
    }

    // A configuration record at "KSDK/<platform>/<channel>/<assetName>" (a JSON text resource);
    // none with jsonStr "{}" after an alert when the channel is wrong or the record is missing.
    template <class T>
    static std::unique_ptr<T> GetConfig(const std::string& assetName, std::string& jsonStr) {
        jsonStr = "{}";
        std::string path;
        std::string msg = ConfigPathOrMessage(engine::FullTypeName<T>(), assetName, path);
        std::unique_ptr<T> asset;
        if (msg.empty()) {
            std::optional<std::string> text = engine::Resources::LoadText(path);
            std::optional<T> record;
            // Parsed without logging: parser messages quote the text, and records may hold keys.
            if (text) try {
                    record = Kestrel::Core::JsonUtil::Json::parse(*text).template get<T>();
                } catch (const std::exception&) {
                }
            if (record) {
                asset = std::make_unique<T>(std::move(*record));
                jsonStr = Kestrel::Core::JsonUtil::ToJson(*asset);
                return asset;
            }
            msg = "没找到广告配置文件: Resources/" + path;
        }
        Alert(msg);
        return asset;
    }

protected:
    static std::string ConfigPathOrMessage(const std::string& typeName, const std::string& assetName,
                                           std::string& path);
    static void Alert(const std::string& msg);
};
