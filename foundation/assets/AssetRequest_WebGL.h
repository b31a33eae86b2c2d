#pragma once
#include <memory>
#include <string>

#include "engine/bundle/BundleWebRequest.h"
#include "foundation/assets/AssetRequestBase.h"
#include "foundation/assets/AssetRequestEnum.h"

namespace Kestrel::Asset {

// Fetches every bundle through the engine's bundle web request: from the streaming assets, or from
// the content server through the engine's bundle cache. Downloads must carry the map's MD5.
class AssetRequest_WebGL : public AssetRequestBase {
public:
    std::shared_ptr<engine::BundleWebRequest> webRequest;
    int reLoadCount = 3;

    void Create(const std::string& sbName, bool isShowLoadUI, AssetCallback onComplete, AssetCallback fiald) override;
    std::shared_ptr<engine::AssetBundle> assetBundle() override;
    bool isDone() override;
    bool isError() override;
    void LoadAB() override;
    void ReLoad() override;

    // Where the request of this kind fetches the bundle file from.
    static std::string BundleUrl(AssetRequestEnum kind, const std::string& fileName);

private:
    std::shared_ptr<engine::BundleWebRequest> NewRequest() const;
    void StartPolling();
    static engine::Routine Poll(engine::Ref<AssetRequest_WebGL> self);

    bool m_timed = false;
    engine::RoutineHandle m_poll{};
};

}  // namespace Kestrel::Asset
