/*
 * Lets callers work with bundles by name without knowing which loader serves them. Loads report
 * through a pair of callbacks, while state queries and lookups answer directly through their
 * return values.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "foundation/assets/AssetRequestBase.h"

namespace Kestrel::Asset {

// The loader behind the facade. Names arrive lower-cased.
class IAssetInterface {
public:
    // Virtual, so that deleting a loader through this interface runs the concrete destructor.
    virtual ~IAssetInterface() = default;
    virtual void Init() = 0;
    virtual bool IsAnyLoading() = 0;
    virtual bool IsLoading(const std::string& sAbName) = 0;
    virtual bool HasAb(const std::string& abName) = 0;
    virtual void LoadABAsync(const std::string& sAbName, AssetCallback onComplete, AssetCallback onFiald) = 0;
    virtual void LoadABAsync(const std::string& sAbName, bool isShowLoad, AssetCallback onComplete,
                             AssetCallback onFiald) = 0;
    virtual void LoadAB(const std::string& sAbName, AssetCallback onComplete, AssetCallback onFiald) = 0;
    virtual engine::AssetPtr LoadAsset(const std::string& sAbName, const std::string& assetName,
                                       engine::AssetTypeTest test) = 0;
    virtual void Unload(const std::string& sAbName, bool unloadAllLoadedObjects) = 0;
    virtual void Update() = 0;
    // Returned by value, so walking the list is unaffected by bundles loaded or unloaded
    // meanwhile.
    virtual std::vector<std::string> GetLoadedABNames() = 0;
    // The shared pointer lets both the caller and the loader hold the bundle.
    virtual void RegisterAB(const std::string& abName, std::shared_ptr<engine::AssetBundle> bundle) = 0;
    virtual std::shared_ptr<engine::AssetBundle> GetAssetBundle(const std::string& abName) = 0;
};

}  // namespace Kestrel::Asset
