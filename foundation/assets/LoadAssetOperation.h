#pragma once
#include <memory>

#include "engine/bundle/AssetBundle.h"
#include "foundation/assets/LoadAssetOperationBase.h"
#include "foundation/assets/LoadFinishCallBack.h"

// Wraps the engine's load of one asset from a bundle.
class LoadAssetOperation : public LoadAssetOperationBase {
public:
    explicit LoadAssetOperation(std::shared_ptr<engine::AssetBundleRequest> Request, LoadFinishCallBack CallBack = nullptr);

    // True once the request finished; the callback runs on the first such answer only.
    bool IsDown() override;
    float GetPrograss() override;

protected:
    engine::AssetPtr GetLoadedAsset() override;

private:
    std::shared_ptr<engine::AssetBundleRequest> m_Request;
    LoadFinishCallBack m_CallBack;
    bool m_Called = false;
};
