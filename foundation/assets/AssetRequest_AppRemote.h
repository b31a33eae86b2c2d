#pragma once
#include <memory>
#include <string>

#include "engine/core/PerRun.h"

#include "engine/net/WebRequest.h"
#include "foundation/assets/AssetRequestBase.h"

namespace Kestrel::Asset {

// Loads a bundle from the download cache "abRes", the app's own file, or the content server.
// A download is used only when its bytes carry the bundle map's MD5; it then replaces the cache copy
// and its "md5_" preference.
class AssetRequest_AppRemote : public AssetRequestBase {
public:
    std::shared_ptr<engine::AssetBundleCreateRequest> abRequest;
    std::shared_ptr<engine::WebRequest> webRequest;
    int reLoadCount = 1;
    // Seconds a download may take.
    static inline engine::PerRun<int> timeOut{30};

    void Create(const std::string& sbName, bool isShowLoadUI, AssetCallback onComplete, AssetCallback fiald) override;
    std::shared_ptr<engine::AssetBundle> assetBundle() override { return _assetBundle; }
    bool isDone() override;
    bool isError() override;
    void LoadAB() override;
    void ReLoad() override;

    // <cdn>/StreamingAssets/<platform>/<file name>
    static std::string DownloadUrl(const std::string& fileName);
    // <persistent>/abRes/<bundle name>
    static std::string CachePath(const std::string& bundleName);

private:
    std::shared_ptr<engine::WebRequest> NewDownload() const;
    // Runs once, when the download has finished: checks, caches and decodes the bytes.
    void CacheDownload();
    void StartPolling();
    static engine::Routine Poll(engine::Ref<AssetRequest_AppRemote> self);

    engine::RoutineHandle m_poll{};
};

}  // namespace Kestrel::Asset
