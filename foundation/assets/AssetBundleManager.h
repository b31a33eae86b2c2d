#pragma once
#include <memory>
#include <string>

#include "foundation/assets/ABMgr.h"
#include "foundation/assets/AssetBundleNames.h"
#include "foundation/core/MonoSingleton.h"

// The game's facade for loading a typed asset from one of the five bundles.
class AssetBundleManager : public Kestrel::Core::MonoSingleton<AssetBundleManager> {
public:
    // The asset when it exists and is a T, else null.
    template <class T>
    std::shared_ptr<T> LoadAsset(AssetBundleNames assetBundleName, const std::string& AssetName) {
        return ABMgr::LoadAsset<T>(ToName(assetBundleName), AssetName);
    }
};
