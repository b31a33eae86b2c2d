/*
 * Loads the skip-price table into the scene instance and answers price lookups from it. The static
 * calls go through Get, so a missing instance ends in a warning and a fallback result; Init has to
 * run before GetSkipGold can find a price.
 */
#include "game/flow/SkipManager.h"

#include "engine/core/Debug.h"
#include "foundation/assets/AssetBundleManager.h"
#include "foundation/core/BuildSetting.h"

SkipManager* SkipManager::Get() {
    SkipManager* manager = Instance();
    if (!manager) engine::Debug::LogWarning(" SkipManager is NUll");
    return manager;
}

void SkipManager::Init(const std::string& skipConfigName) {
    SkipManager* manager = Get();
    if (!manager) return;
    auto* bundles = AssetBundleManager::Instance();
    auto asset = bundles ? bundles->LoadAsset<engine::TextAsset>(AssetBundleNames::gamedatas, skipConfigName) : nullptr;
    if (!asset) {
        manager->m_SkipData.reset();
        return;
    }
    manager->ReadTable(asset->text);
}

void SkipManager::ReadTable(const std::string& text) {
    try {
        m_SkipData = Kestrel::Core::JsonUtil::Json::parse(text).get<SkipConfig>();
    } catch (const std::exception&) {
        engine::Debug::LogError("跳过配置文件错误!");
    }
}

// The first row with the ID wins. A row with UseGold 10 and UseGold_Free 4 gives 4 in free price
// mode, else 10; -1 keeps "not found" apart from a price of 0.
int SkipManager::GetSkipGold(const std::string& ID) {
    SkipManager* manager = Get();
    if (!manager || !manager->m_SkipData) return -1;
    for (const SkipInfo& row : manager->m_SkipData->skipConfig)
        if (row.ID == ID) return Kestrel::Core::BuildSetting::IsFreePrice() ? row.UseGold_Free : row.UseGold;
    return -1;
}
