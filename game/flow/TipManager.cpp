/*
 * Decides which hints a chapter can offer and remembers the ones bought. Init loads the hint
 * table, the saved purchases and the hint texts, in that order. The queries walk the table from
 * the top and tie a hint to its chapter by the number at the front of its id. They then weigh the
 * chapter's flags, and for some queries the purchases, to pick a hint. A purchase is appended in
 * memory and the whole list is written back to the save.
 */
#include "game/flow/TipManager.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Debug.h"
#include "foundation/assets/AssetBundleManager.h"
#include "foundation/storage/SerializationList.h"
#include "game/flow/FileManager.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/LanguageManager.h"

namespace {
using Json = Kestrel::Core::JsonUtil::Json;

// No value means the asset could not be had, which is different from an empty text: the readers
// skip the first silently but try to parse the second.
std::optional<std::string> TableText(const std::string& name) {
    auto* bundles = AssetBundleManager::Instance();
    auto asset = bundles ? bundles->LoadAsset<engine::TextAsset>(AssetBundleNames::gamedatas, name) : nullptr;
    if (!asset) return std::nullopt;
    return asset->text;
}

void WriteGameTips(const std::vector<std::string>& ids) { FileManager::WriteFile("GameTips", GameDataManager::ToText(ids)); }
}  // namespace

TipManager* TipManager::Get() {
    TipManager* manager = Instance();
    if (!manager) engine::Debug::LogWarning(" TipManager is NUll");
    return manager;
}

void TipManager::Init(const std::string& tipConfigName, const std::string& tipwordName) {
    TipManager* manager = Get();
    if (!manager) return;
    auto config = TableText(tipConfigName);
    // The pointer refers to the local string, which outlives the call; null stands for a missing
    // asset.
    manager->ReadTipConfig(config ? &*config : nullptr);
    manager->ReadGameTips();
    auto words = TableText(tipwordName);
    manager->ReadTipsword(words ? &*words : nullptr);
}

// The old table is dropped first, so after a missing or broken text there is no table, and the
// queries return nothing instead of stale hints.
void TipManager::ReadTipConfig(const std::string* text) {
    m_TipData.reset();
    if (!text) return;
    try {
        m_TipData = Json::parse(*text).get<TipData>();
    } catch (const std::exception&) {
        engine::Debug::LogError("提示配置文件错误!");
    }
}

// A missing or empty save means no purchases. A text that fails to parse is logged and also leaves
// the list empty.
void TipManager::ReadGameTips() {
    m_GameTips.clear();
    std::string text = FileManager::ReadFile("GameTips");
    if (!text.empty()) {
        try {
            m_GameTips = GameDataManager::ListFromText(text);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("GameTips: ") + e.what());
        }
    }
    ShortGameTips();
}

void TipManager::ReadTipsword(const std::string* text) {
    m_Tipsword.reset();
    if (!text) return;
    try {
        m_Tipsword = Json::parse(*text).get<Tipsword>();
    } catch (const std::exception&) {
        engine::Debug::LogError("提示多语言配置文件错误!");
    }
}

void TipManager::ClearData() {
    TipManager* manager = Get();
    if (!manager) return;
    manager->m_GameTips.clear();
    // Otherwise the deleted hints come back with the next start.
    FileManager::DeleteFile("GameTips");
}

bool TipManager::AddUnLock(const std::string& id) {
    TipManager* manager = Get();
    return manager ? manager->AddUnLockTip(id) : true;
}

// An id already in the list is not stored twice. A new one goes to the end, so the list is sorted
// again only by ShortGameTips, which ReadGameTips calls; IsUnLock searches linearly and needs no
// order.
bool TipManager::AddUnLockTip(const std::string& id) {
    if (IsUnLock(id)) {
        engine::Debug::LogError("=====当前提示已经购买过了:" + id + "======");
        return true;
    }
    m_GameTips.push_back(id);
    WriteGameTips(m_GameTips);
    return true;
}

// The whole head must be a number: "2_3" gives 2 and "12" gives 12, while "2a_1", "_1" and a
// number too big for int give 0.
int TipManager::MissionOf(const std::string& id) {
    std::string head = id.substr(0, id.find('_'));
    int value = 0;
    auto [ptr, ec] = std::from_chars(head.data(), head.data() + head.size(), value);
    return ec == std::errc() && ptr == head.data() + head.size() && !head.empty() ? value : 0;
}

// Stops at the first entry that is empty or not set. "A,B" needs both flags; "A," ends in an empty
// entry and is never met, nor is "", so a hint without a condition stays on offer.
bool TipManager::IsConditionMet(const std::string& condition) {
    size_t from = 0;
    for (;;) {
        size_t at = condition.find(',', from);
        std::string flag = condition.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (flag.empty() || !GameDataManager::GetOpreationData(flag)) return false;
        if (at == std::string::npos) return true;
        from = at + 1;
    }
}

std::vector<TipsInfo> TipManager::GetNowMissionAllTipsInfo(int missionId) const {
    std::vector<TipsInfo> out;
    if (!m_TipData) return out;
    for (const TipsInfo& info : m_TipData->tipConfig)
        if (MissionOf(info.ID) == missionId) out.push_back(info);
    return out;
}

std::vector<std::string> TipManager::GetMissionAreadyBuyTips(int missionId) const {
    std::vector<std::string> out;
    for (const std::string& id : m_GameTips)
        if (MissionOf(id) == missionId) out.push_back(id);
    return out;
}

// Sorts as text, not by number: "10_1" comes before "2_1".
void TipManager::ShortGameTips() { std::sort(m_GameTips.begin(), m_GameTips.end()); }

bool TipManager::IsUnLock(const std::string& id) const {
    return std::find(m_GameTips.begin(), m_GameTips.end(), id) != m_GameTips.end();
}

// The pointer leads into m_TipData and is invalid once ReadTipConfig runs again; the same holds
// for FirstToBuy and FirstOffered.
const TipsInfo* TipManager::GetTipInfoByID(const std::string& id) const {
    if (!m_TipData) return nullptr;
    for (const TipsInfo& info : m_TipData->tipConfig)
        if (info.ID == id) return &info;
    return nullptr;
}

std::string TipManager::GetTipWord(const std::string& id) const {
    if (!m_Tipsword) return "";
    const int language = LanguageManager::CurrentLanguage();
    // The table has three languages: 1 reads Chinese, 6 Japanese, and the others, such as 3 for
    // German, fall back to English.
    for (const Tipword& word : m_Tipsword->tipsword)
        if (word.ID == id) return language == 1 ? word.TextCN : language == 6 ? word.TextJP : word.TextEN;
    return "";
}

// Table order decides. If the chapter's first hint is used up and its second is bought, the third
// is returned, provided its condition is still open.
const TipsInfo* TipManager::FirstToBuy(int missionId) const {
    if (!m_TipData) return nullptr;
    for (const TipsInfo& info : m_TipData->tipConfig)
        if (MissionOf(info.ID) == missionId && !IsConditionMet(info.Condition) && !IsUnLock(info.ID)) return &info;
    return nullptr;
}

// Ignores purchases, so a bought hint still counts until its condition is met. Null means there is
// no table or the chapter has no open hint left.
const TipsInfo* TipManager::FirstOffered(int missionId) const {
    if (!m_TipData) return nullptr;
    for (const TipsInfo& info : m_TipData->tipConfig)
        if (MissionOf(info.ID) == missionId && !IsConditionMet(info.Condition)) return &info;
    return nullptr;
}
