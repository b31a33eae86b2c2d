#include "foundation/assets/AssetAsyncYieid.h"

#include "foundation/assets/Asset.h"

namespace Kestrel::Asset {

std::shared_ptr<AssetAsyncYieid> AssetAsyncYieid::LoadAb(std::vector<std::string> abNames) {
    auto wait = std::make_shared<AssetAsyncYieid>();
    wait->abNames = abNames;
    // The multi-bundle load counts failures as finished, so this ends whatever the outcome.
    Asset::LoadABAsync(abNames, [wait] { wait->isLoadOk = true; }, nullptr);
    return wait;
}

}  // namespace Kestrel::Asset
