/*
 * Holds the settings, the current chapter's progress and its bag in memory as text, and mirrors
 * each to its own JSON file through FileManager. Reads are answered from memory, while a save
 * changes memory first and then writes the whole collection out. GetMissionDatas chooses the
 * chapter and with it the file names that later mission and bag saves write to, so it has to run
 * before them. Item and chat tables come from the asset bundle, are checked row by row while
 * loading, and are then looked up by their first column.
 */
#include "game/flow/GameDataManager.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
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

// Bounds both the stored LastMission and the chapter index arguments: 0 to 4 are valid.
constexpr int kMissionCount = 5;

// Accepts a number only when it uses up the entire text: "12" gives 12, while "12x", " 12", "+12"
// and "" fail. from_chars ignores the locale and reports overflow through ec instead of throwing.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Takes a pointer so that the result of Find can be passed straight in: null (no such key) and
// text that is not a whole int both give the default.
int ParseInt(const std::string* text, int defaultValue) {
    int v = 0;
    return text && ParseWhole(*text, v) ? v : defaultValue;
}

// A damaged save takes its error path; its bytes are already kept beside it.
void ReportDamaged(const char* message, const std::string& what) {
    engine::Debug::LogError(message + what);
    // The details go to the log only; the player sees the short message, and before a UIRoot
    // exists the log line is all there is.
    if (UIRoot* root = UIRoot::Instance->get()) root->ShowFloatingText(message, true);
}

// Valid JSON that is not the save's shape would read as empty and be overwritten later: it is a
// damaged save like any other.
const Json& RequireStrings(const Json& doc, const char* member) {
    // Throws with a reason at the first mismatch. ReadSave catches it and treats the file as
    // damaged, but a direct caller of ListFromText has to catch it itself. An empty list passes,
    // since an empty save is valid.
    if (!doc.is_object()) throw std::runtime_error("wrong shape: not a JSON object");
    auto it = doc.find(member);
    if (it == doc.end()) throw std::runtime_error(std::string("wrong shape: no \"") + member + "\"");
    if (!it->is_array()) throw std::runtime_error(std::string("wrong shape: \"") + member + "\" is not a list");
    for (const auto& item : *it)
        if (!item.is_string()) throw std::runtime_error(std::string("wrong shape: \"") + member + "\" holds a non-text");
    return *it;
}

// Expects the shape ToText writes for a dictionary. Both members are checked before the
// conversion, so a wrong shape is reported by the member's name.
GameDataManager::Dictionary DictionaryFromText(const std::string& text) {
    Json doc = Json::parse(text);
    RequireStrings(doc, "keys");
    RequireStrings(doc, "values");
    return doc.get<SerializationDictionary<std::string, std::string>>().ToDictionary();
}

// Reads a save; a damaged one (unreadable, too large, not JSON, the wrong shape) is kept aside,
// logged and told on screen, and the data start empty.
template <class T, class Parse>
void ReadSave(const std::string& fileName, const char* damaged, T& out, Parse parse) {
    // Cleared before anything can fail, so that no return path leaves the previous chapter's data
    // in place to be saved under the new chapter's file name.
    out = T();
    std::string problem;
    // Passing problem makes ReadFile hand over the description of a damaged file instead of
    // logging it, so it is logged once, in ReportDamaged.
    std::string text = FileManager::ReadFile(fileName, &problem);
    if (!problem.empty()) {
        ReportDamaged(damaged, problem);
        return;
    }
    // A missing file, or one holding nothing but the byte-order mark, is a normal fresh start and
    // is not reported as damage.
    if (text.empty()) return;
    try {
        // If parse throws, the assignment never happens and out stays empty.
        out = parse(text);
    } catch (const std::exception& e) {
        // ReadFile sets aside only files it could not read. This one was read but not understood,
        // so it is set aside here, before the next save replaces it.
        const std::string aside = engine::KeepAside(FileManager::FilePath(fileName));
        ReportDamaged(damaged, e.what() + (aside.empty() ? std::string() : ", kept as " + aside));
    }
}

// Printable ASCII but the quote and the backslash: what the JSON writer writes as is.
constexpr std::array<bool, 256> kPlainBytes = [] {
    std::array<bool, 256> plain{};
    // DEL and the bytes from 0x80 up stay false, so text such as Chinese goes through the JSON
    // writer, which checks its UTF-8.
    for (int c = 0x20; c <= 0x7E; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// An empty text counts as plain. The loop variable must be unsigned char: where char is signed,
// bytes from 0x80 up would give an index outside the table.
bool IsPlainText(const std::string& text) {
    bool plain = true;
    for (unsigned char c : text) plain &= kPlainBytes[c];
    return plain;
}

// One member of a save's object: a list of strings under a name.
template <class At>
struct StringList {
    // Copied between quotes without escaping, so it has to be plain text itself.
    std::string_view name;
    size_t count;
    At at;  // the i-th string
};
// Lets StringList{"keys", n, key} deduce At from the lambda, whose type has no name that could be
// written out.
template <class At>
StringList(std::string_view, size_t, At) -> StringList<At>;

// The text as the JSON writer writes it, without building a tree: plain strings are copied as
// they are, anything that needs escaping or checking goes through the writer itself. The size is
// reserved up front (exact when every string is plain).
template <class... At>
std::string WriteObject(const StringList<At>&... lists) {
    size_t size = 2 + (sizeof...(At) - 1);  // the braces, the commas between members
    auto measure = [&](const auto& list) {
        // The 5 counts two quotes, a colon and two brackets. For "target" holding "a" and "bc": 2
        // for the braces, 6 + 5 + 1 here, then 3 + 4 for the quoted strings, 21 in all, the length
        // of {"target":["a","bc"]}.
        size += list.name.size() + 5 + (list.count ? list.count - 1 : 0);  // "name":[ ] and the commas
        for (size_t i = 0; i < list.count; ++i) size += list.at(i).size() + 2;
    };
    (measure(lists), ...);
    std::string out;
    out.reserve(size);
    bool first = true;
    auto appendList = [&](const auto& list) {
        // The first member opens the object and later ones are separated by a comma. The opening
        // brace is written only here, so at least one list has to be passed.
        out += first ? '{' : ',';
        first = false;
        out += '"';
        out += list.name;
        out += "\":[";
        for (size_t i = 0; i < list.count; ++i) {
            if (i) out += ',';
            const std::string& text = list.at(i);
            if (IsPlainText(text)) {
                out += '"';
                out += text;
                out += '"';
            } else {
                out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
            }
        }
        out += ']';
    };
    (appendList(lists), ...);
    out += '}';
    return out;
}

// A table that does not parse is logged and gives nullopt. Unlike a damaged save, it is neither
// set aside nor shown on screen.
std::optional<GameDatas> ReadTable(const char* table, const std::string& text) {
    try {
        return Json::parse(text).get<GameDatas>();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("table ") + table + " does not parse: " + e.what());
        return std::nullopt;
    }
}

// Empty parts are kept: "a;;b" gives "a", "" and "b", "a;" gives "a" and "", and an empty text
// gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(sep, from);
        // Without a further separator at is npos; npos - from is still at least as long as what is
        // left, and substr stops at the end of the text.
        parts.push_back(text.substr(from, at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

bool WriteText(const std::string& fileName, const std::string& text) { return FileManager::WriteFile(fileName, text); }

}  // namespace

// Writes two parallel lists, for example {"keys":["Gold","AdCount"],"values":["5","2"]}; the same
// position in both makes up one entry. The lambdas name a reference as their return type so that
// the strings are not copied.
std::string GameDataManager::ToText(const Dictionary& dic) {
    const auto& items = dic.Items();
    auto key = [&](size_t i) -> const std::string& { return items[i].first; };
    auto value = [&](size_t i) -> const std::string& { return items[i].second; };
    return WriteObject(StringList{"keys", items.size(), key}, StringList{"values", items.size(), value});
}

std::string GameDataManager::ToText(const std::vector<std::string>& list) {
    return WriteObject(StringList{"target", list.size(), [&](size_t i) -> const std::string& { return list[i]; }});
}

std::vector<std::string> GameDataManager::ListFromText(const std::string& text) {
    Json doc = Json::parse(text);
    RequireStrings(doc, "target");
    return doc.get<SerializationList<std::string>>().ToList();
}

// Empties memory and restores the declared starting values; the save files are not touched.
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
    // Installed before anything else so that a failed write later in startup already reaches the
    // handler.
    FileManager::WatchWriteFailures();
    ReadSettings();
    // An empty text has already been logged by TableText, so the table is just skipped here.
    if (std::string text = TableText("BagItems"); !text.empty()) ReadBagItems(text);
    if (std::string text = TableText("Chats"); !text.empty()) ReadChats(text);
    TipManager::Init("TipConfig", "Tipsword");
    SkipManager::Init("SkipConfig");
}

void GameDataManager::ReadSettings() { ReadSave("Setting", "设置存档损坏！", *m_SettingDic, DictionaryFromText); }

void GameDataManager::ReadBagItems(const std::string& text) {
    // Emptied before parsing, so a text that does not parse leaves no items rather than the old
    // ones.
    m_BagItemDic->clear();
    auto table = ReadTable("BagItems", text);
    if (!table) return;
    for (size_t i = 0; i < table->Infos.size(); ++i) {
        auto& row = table->Infos[i].Texts;
        int type = -1;
        // The column count is tested first, because the next test reads row[2]. GetItemInfo relies
        // on these checks when it indexes up to row[3] and casts the type to ItemType without
        // checking again.
        if (row.size() < 4 || !ParseWhole(row[2], type) || type < 0 || type > static_cast<int>(ItemType::Split)) {
            engine::Debug::LogError("table BagItems: row " + std::to_string(i) + " is not name, sprite, type 0-4, big sprite");
            continue;
        }
        // emplace leaves an existing entry alone and returns false in second.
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
        // A row "p1", "101;102" is stored as "p1" with the list "101", "102"; columns after the
        // second are ignored.
        if (!m_ChatParagraphDic->emplace(row[0], Split(row[1], ';')).second)
            engine::Debug::LogError("table Chats: paragraph " + row[0] + " appears twice; the first row is kept");
    }
}

// Settings.

std::string GameDataManager::GetSetttingData(const std::string& Key, const std::string& defaultValue) {
    const std::string* v = m_SettingDic->Find(Key);
    return v ? *v : defaultValue;
}

// Memory changes first, so the new value can be read back at once, whatever happens to the write.
void GameDataManager::SaveSetting(const std::string& Key, const std::string& Value) {
    m_SettingDic->Set(Key, Value);
    SaveSettingFile();
}

void GameDataManager::SaveSettings(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    // All values are in memory before the single write, so no file is written that holds only some
    // of them.
    for (const auto& [key, value] : pairs) m_SettingDic->Set(key, value);
    SaveSettingFile();
}

void GameDataManager::SaveSettingFile() { WriteText("Setting", ToText(*m_SettingDic)); }

int GameDataManager::Gold() { return ParseInt(m_SettingDic->Find("Gold"), 0); }
void GameDataManager::SetGold(int value) { SaveSetting("Gold", std::to_string(value)); }
int GameDataManager::AdCount() { return ParseInt(m_SettingDic->Find("AdCount"), 0); }
void GameDataManager::SetAdCount(int value) { SaveSetting("AdCount", std::to_string(value)); }

// Reads like an unset language when the stored value is outside the range: "8" gives -1.
int GameDataManager::Language() {
    int v = ParseInt(m_SettingDic->Find("Language"), -1);
    return v >= 1 && v <= 7 ? v : -1;
}
void GameDataManager::SetLanguage(int value) { SaveSetting("Language", std::to_string(value)); }

int GameDataManager::LastMission() {
    int v = ParseInt(m_SettingDic->Find("LastMission"), -1);
    return v >= 0 && v < kMissionCount ? v : -1;
}
void GameDataManager::SetLastMission(int value) { SaveSetting("LastMission", std::to_string(value)); }

bool GameDataManager::IsAppraise() { return GetSetttingData("Appraise", "False") == "True"; }
void GameDataManager::SetIsAppraise(bool value) { SaveSetting("Appraise", value ? "True" : "False"); }
// Sound is on until something is stored. The comparison is exact, so stored text other than
// "True", even "true" or "1", reads as off.
bool GameDataManager::IsOpenSound() { return GetSetttingData("OpenSound", "True") == "True"; }
void GameDataManager::SetIsOpenSound(bool value) { SaveSetting("OpenSound", value ? "True" : "False"); }
bool GameDataManager::IsPrivacyOk() { return GetSetttingData("IsPrivacyOk", "False") == "True"; }
void GameDataManager::SetIsPrivacyOk(bool value) { SaveSetting("IsPrivacyOk", value ? "True" : "False"); }

// The current chapter.

void GameDataManager::GetMissionDatas(int MissionIndex) {
    // A bad index changes nothing: the current chapter, its data and its file names stay in force.
    if (MissionIndex < 0 || MissionIndex >= kMissionCount) {
        engine::Debug::LogError("no chapter with index " + std::to_string(MissionIndex));
        return;
    }
    *m_MissionFileName = ToName(static_cast<MissionName>(MissionIndex));
    *m_BagFileName = *m_MissionFileName + "Bag";

    // The two reads are independent: a damaged bag starts empty while the chapter's progress still
    // loads, and the other way round.
    ReadSave(*m_BagFileName, "道具存档信息损坏！", *m_BagData, ListFromText);
    ReadSave(*m_MissionFileName, "关卡存档损坏！", *m_MissionDic, DictionaryFromText);
}

void GameDataManager::ClearMissionDatas(int MissionIndex) {
    if (MissionIndex < 0 || MissionIndex >= kMissionCount) return;
    std::string name = ToName(static_cast<MissionName>(MissionIndex));
    // If this is the current chapter, its old data are still in memory, and the next mission or
    // bag save would write them out again unless GetMissionDatas has run in between.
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

// Rewrites the file named by the last successful GetMissionDatas; until one has run, the name is
// empty.
void GameDataManager::SaveMissionFile() { WriteText(*m_MissionFileName, ToText(*m_MissionDic)); }

int GameDataManager::GetMissionData(const std::string& Key, int defaultValue) {
    return ParseInt(m_MissionDic->Find(Key), defaultValue);
}

// The type of the default picks the overload, so a float needs the f suffix: 0.5 is a double,
// which fits both overloads equally and does not compile. A stored "3.5" is read here, while the
// int overload gives its default for it.
float GameDataManager::GetMissionData(const std::string& Key, float defaultValue) {
    const std::string* text = m_MissionDic->Find(Key);
    float v = 0;
    return text && ParseWhole(*text, v) ? v : defaultValue;
}

int GameDataManager::ChapterIndex() { return GetMissionData("Chapter", 1); }
void GameDataManager::SetChapterIndex(int value) { SaveMissionData("Chapter", std::to_string(value)); }

// The bag.

void GameDataManager::SaveGetBagData(const std::string& Key) {
    // Duplicates are kept on purpose of counting: an item picked up twice is listed twice and can
    // be used twice.
    m_BagData->push_back(Key);
    SaveBagFile();
}

void GameDataManager::SaveUseBagData(const std::string& Key) {
    for (auto it = m_BagData->begin(); it != m_BagData->end(); ++it) {
        if (*it == Key) {
            // erase invalidates the iterator, so the loop has to end here. It also means one use
            // spends one copy: lamp, key, lamp becomes key, lamp after using lamp.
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
    // Callers have to handle null, which is what an unknown item name gives.
    if (it == m_BagItemDic->end()) {
        engine::Debug::LogError("没有道具:" + ItemName + "的信息");
        return nullptr;
    }
    const auto& row = it->second;  // columns checked when the table was read
    engine::Debug::Log("加载道具===" + row[1]);
    auto info = std::make_shared<ItemInfo>();
    info->m_ItemName = ItemName;
    info->m_ItemType = static_cast<ItemType>(ParseInt(&row[2], 0));
    // Without a bundle manager the info is still returned, with its name and type but no sprite
    // loaded.
    if (auto* manager = AssetBundleManager::Instance()) {
        info->m_Sprite = manager->LoadAsset<engine::Sprite>(AssetBundleNames::textures, row[1]);
        // An empty fourth column means the item has no big sprite, so no load is tried.
        if (!row[3].empty()) info->m_BigSprite = manager->LoadAsset<engine::Sprite>(AssetBundleNames::textures, row[3]);
    }
    return info;
}

// Replaces the whole map rather than merging into it.
void GameDataManager::InitChatsManData(std::unordered_map<std::string, int> dic) { *m_ChatManDic = std::move(dic); }

std::string GameDataManager::TableText(const char* table) {
    auto* manager = AssetBundleManager::Instance();
    // A missing manager and a missing asset end the same way, with the error line below and an
    // empty text, which Init takes as nothing to read.
    auto asset = manager ? manager->LoadAsset<engine::TextAsset>(AssetBundleNames::gamedatas, table) : nullptr;
    if (!asset) {
        engine::Debug::LogError(std::string("table ") + table + " is missing from gamedatas");
        return {};
    }
    return asset->text;
}
