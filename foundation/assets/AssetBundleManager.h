#pragma once
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "foundation/assets/AssetBundleNames.h"
#include "foundation/core/MonoSingleton.h"

// The game's facade for loading a typed asset from one of the five bundles.
class AssetBundleManager : public Kestrel::Core::MonoSingleton<AssetBundleManager> {
public:
    // The asset when it exists and is a T, else null.
    template <class T>
    std::shared_ptr<T> LoadAsset(AssetBundleNames assetBundleName, const std::string& assetName) {
        return engine::AssetAs<T>(LoadAssetByType(ToName(assetBundleName), assetName, typeid(T)));
    }

private:
    engine::AssetPtr LoadAssetByType(const std::string& bundle, const std::string& assetName,
                                     const std::type_info& type);
};
