#pragma once
#include <memory>

#include "engine/core/PerRun.h"

#include "foundation/assets/AssetRequestBase.h"
#include "platform/AssetDelivery.h"

namespace Kestrel::Asset {

// Loads a bundle from the streaming assets, or from the store's asset pack in app-bundle builds.
class AssetRequest_Builtin : public AssetRequestBase {
public:
    std::shared_ptr<engine::AssetBundleCreateRequest> abRequest;
    // The retrieved pack "pack", kept for the whole run.
    static inline engine::PerRun<std::shared_ptr<platform::PlayAssetPackRequest>> playAssetPackRequest;

    std::shared_ptr<engine::AssetBundle> assetBundle() override { return _assetBundle; }
    bool isDone() override;
    bool isError() override { return !abRequest; }
    void LoadAB() override;

    static engine::Routine LoadGoogleAppBundlePack();

private:
    bool m_timed = false;
};

}  // namespace Kestrel::Asset
