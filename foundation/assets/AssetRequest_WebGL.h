#pragma once
#include "foundation/assets/AssetRequestBase.h"

namespace Kestrel::Asset {

// Stand-in: loads the app's own bundle file like the built-in kind; the network source and its
// retries are still to come.
class AssetRequest_WebGL : public AssetRequestBase {
public:
    std::shared_ptr<engine::AssetBundleCreateRequest> abRequest;

    std::shared_ptr<engine::AssetBundle> assetBundle() override { return _assetBundle; }
    bool isDone() override { return abRequest && abRequest->isDone(); }
    bool isError() override { return !abRequest; }
    void LoadAB() override;
};

}  // namespace Kestrel::Asset
