#include "foundation/assets/AssetBundleManager.h"

// Stand-in until the bundle loader exists: no bundle holds any asset yet.
engine::AssetPtr AssetBundleManager::LoadAssetByType(const std::string&, const std::string&, const std::type_info&) {
    return nullptr;
}
