/*
 * Holds the settings and the current chapter's state and bag in memory, and fills the item and
 * chat tables from bundle texts. Setters change the copy in memory and then rewrite the whole
 * matching file through FileManager, while their getters read memory only and fall back to a
 * default. GetMissionDatas must run before a chapter or bag save, because it sets the file names
 * those saves write to. A damaged save is reported, kept aside and treated as empty; a bad table
 * row is logged and skipped.
 */
#include "game/flow/GameDataManager.h"

#include <charconv>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"
#include "foundation/assets/AssetBundleManager.h"
#include "foundation/storage/SerializationDictionary.h"
#include "foundation/storage/SerializationList.h"
#include "game/flow/FileManager.h"
#include "game/flow/GameDatas.h"
#include "game/flow/SkipManager.h"
#include "game/flow/TipManager.h"
#include "game/missions/MissionName.h"
#include "game/ui/UIRoot.h"

using Json = nlohmann::ordered_json;

namespace {

// Chapter indexes run from 0 to 4; loading, clearing and LastMission use this as their exclusive
// upper bound.
constexpr int kMissionCount = 5;

// Succeeds only when the number takes up the whole text: "12" gives 12, while "12a", " 12" and ""
// fail. A value too large for T fails too. Use out only after true, since "12a" still stores 12 in
// it. from_chars ignores the locale, so a device with a decimal comma reads the same saves.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Accepts the null that Find gives for an absent key, so callers need no check of their own.
int ParseInt(const std::string* text, int defaultValue) {
    int v = 0;
    return text && ParseWhole(*text, v) ? v : defaultValue;
}

// A damaged save takes its error path, but its bytes are kept beside it first.
void ReportDamaged(const std::string& fileName, const char* message, const std::string& parserText) {
    engine::Debug::LogError(message + parserText);
    // Must happen before the next save, which would overwrite the damaged file with what is in
    // memory.
    engine::KeepAside(FileManager::FilePath(fileName));
    if (UIRoot* root = UIRoot::Instance->get()) root->ShowFloatingText(message, true);
}

// A missing or empty file counts as success and leaves the dictionary empty; false means only that
// the text was damaged.
bool ReadDictionary(const std::string& fileName, const char* damaged, GameDataManager::Dictionary& out) {
    // Cleared before reading, so neither a missing nor a damaged file leaves the previous
    // chapter's entries in place.
    out.Clear();
    std::string text = FileManager::ReadFile(fileName);
    if (text.empty()) return true;
    try {
        out = Json::parse(text).get<SerializationDictionary<std::string, std::string>>().ToDictionary();
        return true;
    } catch (const std::exception& e) {
        ReportDamaged(fileName, damaged, e.what());
        return false;
    }
}

std::optional<GameDatas> ReadTable(const char* table, const std::string& text) {
    try {
        return Json::parse(text).get<GameDatas>();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("table ") + table + " does not parse: " + e.what());
        return std::nullopt;
    }
}

// Empty parts are kept: "a;;b" gives three parts, and an empty text gives one empty part, so the
// result has at least one element.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(sep, from);
        // After the last separator at is npos, and the oversized count makes substr take the rest
        // of the text.
        parts.push_back(text.substr(from, at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

bool WriteText(const std::string& fileName, const std::string& text) { return FileManager::WriteFile(fileName, text); }

}  // namespace

std::string GameDataManager::ToText(const Dictionary& dic) {
    Json j = SerializationDictionary<std::string, std::string>(dic);
    // Bytes that are not valid UTF-8 are written as the replacement character; the default handler
    // would throw and nothing would be saved.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string GameDataManager::ToText(const std::vector<std::string>& list) {
    Json j = SerializationList<std::string>(list);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Clears memory, not the disk. Both file names become empty, so GetMissionDatas has to run again
// before a chapter or bag save.
void GameDataManager::ResetForTests() {
    m_SettingDic->Clear();
    m_MissionDic->Clear();
    m_BagData->clear();
    m_MissionFileName->clear();
    m_BagFileName->clear();
    m_BagItemDic->clear();
    m_ChatParagraphDic->clear();
    m_ChatManDic->clear();
    *ServerBackInfo = false;
    *IsShowAd = true;
    *ServerTime = 0;
}

void GameDataManager::Init() {
    ReadSettings();
    // A missing table already has its error line from TableText; skipping the empty text avoids a
    // second one from the parser.
    if (std::string text = TableText("BagItems"); !text.empty()) ReadBagItems(text);
    if (std::string text = TableText("Chats"); !text.empty()) ReadChats(text);
    TipManager::Init("TipConfig", "Tipsword");
    SkipManager::Init("SkipConfig");
}

// The result can be dropped: after damage the settings are empty and the getters fall back to
// their defaults.
void GameDataManager::ReadSettings() { ReadDictionary("Setting", "设置存档损坏！", *m_SettingDic); }

void GameDataManager::ReadBagItems(const std::string& text) {
    // Cleared before parsing, so a table that does not parse leaves no items instead of the old
    // ones.
    m_BagItemDic->clear();
    auto table = ReadTable("BagItems", text);
    if (!table) return;
    for (size_t i = 0; i < table->Infos.size(); ++i) {
        auto& row = table->Infos[i].Texts;
        int type = -1;
        // The size test comes first so that row[2] can be read. GetItemInfo relies on this whole
        // check: it indexes up to row[3] and casts the type without testing again.
        if (row.size() < 4 || !ParseWhole(row[2], type) || type < 0 || type > static_cast<int>(ItemType::Split)) {
            engine::Debug::LogError("table BagItems: row " + std::to_string(i) + " is not name, sprite, type 0-4, big sprite");
            continue;
        }
        if (!m_BagItemDic->emplace(row[0], row).second)
            engine::Debug::LogError("table BagItems: item " + row[0] + " appears twice; the first row is kept");
    }
}

void GameDataManager::ReadChats(const std::string& text) {
    m_ChatParagraphDic->clear();
    auto table = ReadTable("Chats", text);
    if (!table) return;
    for (size_t i = 0; i < table->Infos.size(); ++i) {
        auto& row = table->Infos[i].Texts;
        if (row.size() < 2) {
            engine::Debug::LogError("table Chats: row " + std::to_string(i) + " has no text ids");
            continue;
        }
        // The second column lists text ids: a row "3", "12;15" is stored under "3" as "12" and
        // "15".
        if (!m_ChatParagraphDic->emplace(row[0], Split(row[1], ';')).second)
            engine::Debug::LogError("table Chats: paragraph " + row[0] + " appears twice; the first row is kept");
    }
}

// Settings.

std::string GameDataManager::GetSetttingData(const std::string& Key, const std::string& defaultValue) {
    const std::string* v = m_SettingDic->Find(Key);
    return v ? *v : defaultValue;
}

void GameDataManager::SaveSetting(const std::string& Key, const std::string& Value) {
    // Memory changes first, because the file is written from the whole dictionary. If the write
    // fails, the new value still stays in memory.
    m_SettingDic->Set(Key, Value);
    SaveSettingFile();
}

void GameDataManager::SaveSettingFile() { WriteText("Setting", ToText(*m_SettingDic)); }

int GameDataManager::Gold() { return ParseInt(m_SettingDic->Find("Gold"), 0); }
void GameDataManager::SetGold(int value) { SaveSetting("Gold", std::to_string(value)); }
int GameDataManager::AdCount() { return ParseInt(m_SettingDic->Find("AdCount"), 0); }
void GameDataManager::SetAdCount(int value) { SaveSetting("AdCount", std::to_string(value)); }

int GameDataManager::Language() {
    int v = ParseInt(m_SettingDic->Find("Language"), -1);
    // The range is checked on reading, so a stored "9", a stored "abc" and an absent entry all
    // give -1.
    return v >= 1 && v <= 7 ? v : -1;
}
void GameDataManager::SetLanguage(int value) { SaveSetting("Language", std::to_string(value)); }

int GameDataManager::LastMission() {
    int v = ParseInt(m_SettingDic->Find("LastMission"), -1);
    return v >= 0 && v < kMissionCount ? v : -1;
}
void GameDataManager::SetLastMission(int value) { SaveSetting("LastMission", std::to_string(value)); }

// The text default picks the string overload, and only the exact "True" counts. The bool overload
// would take a stored "False" as true.
bool GameDataManager::IsAppraise() { return GetSetttingData("Appraise", "False") == "True"; }
void GameDataManager::SetIsAppraise(bool value) { SaveSetting("Appraise", value ? "True" : "False"); }
// Sound is on until it is turned off, so an absent entry reads as "True" here, unlike the appraise
// and privacy flags.
bool GameDataManager::IsOpenSound() { return GetSetttingData("OpenSound", "True") == "True"; }
void GameDataManager::SetIsOpenSound(bool value) { SaveSetting("OpenSound", value ? "True" : "False"); }
bool GameDataManager::IsPrivacyOk() { return GetSetttingData("IsPrivacyOk", "False") == "True"; }
void GameDataManager::SetIsPrivacyOk(bool value) { SaveSetting("IsPrivacyOk", value ? "True" : "False"); }

// The current chapter.

void GameDataManager::GetMissionDatas(int MissionIndex) {
    // Refused before anything changes, so the loaded chapter and its file names stay in force.
    if (MissionIndex < 0 || MissionIndex >= kMissionCount) {
        engine::Debug::LogError("no chapter with index " + std::to_string(MissionIndex));
        return;
    }
    *m_MissionFileName = ToName(static_cast<MissionName>(MissionIndex));
    *m_BagFileName = *m_MissionFileName + "Bag";

    // Cleared even when the new chapter has no bag file; otherwise it would inherit the previous
    // chapter's items.
    m_BagData->clear();
    if (std::string text = FileManager::ReadFile(*m_BagFileName); !text.empty()) {
        try {
            *m_BagData = Json::parse(text).get<SerializationList<std::string>>().ToList();
        } catch (const std::exception& e) {
            ReportDamaged(*m_BagFileName, "道具存档信息损坏！", e.what());
        }
    }
    // Bag and state are read independently: a damaged bag does not keep the chapter's state from
    // loading.
    ReadDictionary(*m_MissionFileName, "关卡存档损坏！", *m_MissionDic);
}

void GameDataManager::ClearMissionDatas(int MissionIndex) {
    if (MissionIndex < 0 || MissionIndex >= kMissionCount) return;
    std::string name = ToName(static_cast<MissionName>(MissionIndex));
    // If this chapter is still loaded, the next save writes its data back from memory; calling
    // GetMissionDatas after the deletion loads it empty.
    FileManager::DeleteFile(name);
    FileManager::DeleteFile(name + "Bag");
}

bool GameDataManager::GetOpreationData(const std::string& Key) {
    const std::string* v = m_MissionDic->Find(Key);
    return v && *v == "1";
}

void GameDataManager::SaveOperationData(const std::string& Key) { SaveMissionData(Key, "1"); }

void GameDataManager::SaveMissionData(const std::string& Key, const std::string& value) {
    m_MissionDic->Set(Key, value);
    SaveMissionFile();
}

void GameDataManager::SaveMissionFile() { WriteText(*m_MissionFileName, ToText(*m_MissionDic)); }

int GameDataManager::GetMissionData(const std::string& Key, int defaultValue) {
    return ParseInt(m_MissionDic->Find(Key), defaultValue);
}

// "1.5" gives 1.5 here but the default in the int form, where parsing stops at the point and
// leaves text unread.
float GameDataManager::GetMissionData(const std::string& Key, float defaultValue) {
    const std::string* text = m_MissionDic->Find(Key);
    float v = 0;
    return text && ParseWhole(*text, v) ? v : defaultValue;
}

// An entry inside the loaded chapter's save, starting at 1; it is separate from the 0-4 index that
// GetMissionDatas takes.
int GameDataManager::ChapterIndex() { return GetMissionData("Chapter", 1); }
void GameDataManager::SetChapterIndex(int value) { SaveMissionData("Chapter", std::to_string(value)); }

// The bag.

void GameDataManager::SaveGetBagData(const std::string& Key) {
    // No check for duplicates: an item collected twice is held twice.
    m_BagData->push_back(Key);
    SaveBagFile();
}

void GameDataManager::SaveUseBagData(const std::string& Key) {
    for (auto it = m_BagData->begin(); it != m_BagData->end(); ++it) {
        if (*it == Key) {
            // Leaving the loop at once is required, because erase invalidates the iterator. It
            // also limits one use to one item: "a", "b", "a" becomes "b", "a" when "a" is used.
            m_BagData->erase(it);
            break;
        }
    }
    SaveBagFile();
}

void GameDataManager::SaveBagFile() { WriteText(*m_BagFileName, ToText(*m_BagData)); }

// Tables.

std::shared_ptr<ItemInfo> GameDataManager::GetItemInfo(const std::string& ItemName) {
    auto it = m_BagItemDic->find(ItemName);
    if (it == m_BagItemDic->end()) {
        engine::Debug::LogError("没有道具:" + ItemName + "的信息");
        return nullptr;
    }
    const auto& row = it->second;  // columns checked when the table was read
    engine::Debug::Log("加载道具===" + row[1]);
    auto info = std::make_shared<ItemInfo>();
    info->m_ItemName = ItemName;
    info->m_ItemType = static_cast<ItemType>(ParseInt(&row[2], 0));
    // Without a bundle manager the item still comes back with its name and type, but no sprite is
    // loaded.
    if (auto* manager = AssetBundleManager::Instance()) {
        info->m_Sprite = manager->LoadAsset<engine::Sprite>(AssetBundleNames::textures, row[1]);
        // An empty fourth column means there is no big sprite to look up.
        if (!row[3].empty()) info->m_BigSprite = manager->LoadAsset<engine::Sprite>(AssetBundleNames::textures, row[3]);
    }
    return info;
}

// Replaces the whole map; entries from an earlier call do not survive.
void GameDataManager::InitChatsManData(std::unordered_map<std::string, int> dic) { *m_ChatManDic = std::move(dic); }

std::string GameDataManager::TableText(const char* table) {
    auto* manager = AssetBundleManager::Instance();
    // A missing manager and a missing asset both end as null, so they share the error line below.
    auto asset = manager ? manager->LoadAsset<engine::TextAsset>(AssetBundleNames::gamedatas, table) : nullptr;
    if (!asset) {
        engine::Debug::LogError(std::string("table ") + table + " is missing from gamedatas");
        return {};
    }
    return asset->text;
}
