/*
 * Holds the state of bundle loading behind IAssetInterface. A name moves from _AssetRequests,
 * where it stays while its load waits or runs, to _ABLoaded once the bundle has arrived. The two
 * request lists and the limit are static and so shared between instances, whereas the two name
 * tables belong to one instance.
 */
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "engine/core/PerRun.h"

#include "foundation/assets/ABObject.h"
#include "foundation/assets/IAssetInterface.h"

namespace Kestrel::Asset {

// The loader: one request component per bundle load, at most maxReqCount running at once.
class AssetMobile : public IAssetInterface {
public:
    // Covers waiting and running requests alike, so IsLoading is true for a bundle still in the
    // queue.
    std::map<std::string, engine::Ref<AssetRequestBase>> _AssetRequests;
    // Registration order matters: lookups fall back over the bundles in this order.
    std::vector<std::pair<std::string, engine::Ref<ABObject>>> _ABLoaded;
    static inline engine::PerRun<std::vector<engine::Ref<AssetRequestBase>>> abReqQueue;    // running
    static inline engine::PerRun<std::vector<engine::Ref<AssetRequestBase>>> assetReqList;  // waiting, first in first out
    // Compared with the running list only, not the waiting one; Init raises it to 200 for Builtin.
    static inline engine::PerRun<int> maxReqCount{3};

    void Init() override;
    bool IsAnyLoading() override;
    bool IsLoading(const std::string& sAbName) override;
    bool HasAb(const std::string& abName) override;
    void LoadABAsync(const std::string& sAbName, AssetCallback onComplete, AssetCallback onFiald) override;
    void LoadABAsync(const std::string& sAbName, bool isShowLoad, AssetCallback onComplete,
                     AssetCallback onFiald) override;
    void LoadAB(const std::string& sAbName, AssetCallback onComplete, AssetCallback onFiald) override;
    engine::AssetPtr LoadAsset(const std::string& sAbName, const std::string& assetName,
                               engine::AssetTypeTest test) override;
    void Unload(const std::string& sAbName, bool unloadAllLoadedObjects) override;
    void Update() override {}
    std::vector<std::string> GetLoadedABNames() override;
    void RegisterAB(const std::string& abName, std::shared_ptr<engine::AssetBundle> bundle) override;
    std::shared_ptr<engine::AssetBundle> GetAssetBundle(const std::string& abName) override;

    void AssetRequestDone(AssetRequestBase* request);

private:
    AssetRequestBase* NewRequest();
    // The pointer goes into _ABLoaded, so it must not be kept across adding or erasing an entry.
    std::pair<std::string, engine::Ref<ABObject>>* Registered(const std::string& abName);
    engine::AssetPtr LoadFromAny(const std::string& assetName, engine::AssetTypeTest test);
};

}  // namespace Kestrel::Asset
