#include "services/ads/DuvoADManager.h"

#include "engine/core/Debug.h"
#include "foundation/core/EventCenter.h"

using K_SDK::EventCenter;
using K_SDK::EventCenterName;

std::unique_ptr<DuvoADAsset> DuvoADManager::GetDuvoADConfig() {
    std::string json;
    auto asset = AdBase::GetConfig<DuvoADAsset>("DuvoADAsset", json);
    // The record may hold keys: only whether it was found is logged.
    engine::Debug::Log(std::string("==:") + (asset ? "DuvoADAsset" : "{}"));
    return asset;
}
