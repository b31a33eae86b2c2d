#pragma once
#include <memory>

#include "engine/assets/Asset.h"
#include "foundation/assets/LoadOperationBase.h"

class LoadAssetOperationBase : public LoadOperationBase {
public:
    // The loaded asset when it is a T, else none.
    template <class T>
    std::shared_ptr<T> GetAsset() {
        return engine::AssetAs<T>(GetLoadedAsset());
    }

protected:
    virtual engine::AssetPtr GetLoadedAsset() = 0;
};
