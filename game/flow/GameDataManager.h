#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/PerRun.h"

#include "foundation/storage/OrderedDictionary.h"
#include "game/windows/ItemInfo.h"

// The game's saved state and its read-only tables. Every change rewrites its whole file at once.
// Main thread only.
class GameDataManager {
public:
    using Dictionary = OrderedDictionary<std::string, std::string>;

    // A table's text from the "gamedatas" bundle; empty, with an error line, when it is missing.
    static std::string TableText(const char* table);

    static inline engine::PerRun<Dictionary> m_SettingDic;
    static inline engine::PerRun<Dictionary> m_MissionDic;
    static inline engine::PerRun<std::vector<std::string>> m_BagData;
    static inline engine::PerRun<std::string> m_MissionFileName;
    static inline engine::PerRun<std::string> m_BagFileName;
    static inline engine::PerRun<std::unordered_map<std::string, std::vector<std::string>>> m_BagItemDic;
    static inline engine::PerRun<std::unordered_map<std::string, std::vector<std::string>>> m_ChatParagraphDic;
    static inline engine::PerRun<std::unordered_map<std::string, int>> m_ChatManDic;
    static inline engine::PerRun<bool> ServerBackInfo{false};
    static inline engine::PerRun<bool> IsShowAd{true};
    static inline engine::PerRun<int64_t> ServerTime{int64_t{0}};

    // Settings, the item and chat tables, then the hint and skip tables.
    static void Init();

    // Settings.
    static std::string GetSetttingData(const std::string& Key, const std::string& defaultValue);
    // Present: true exactly when the text is non-empty ("0" and "False" count as true).
    // The flag must be a real bool: a text default picks the form above.
    template <class B>
        requires std::same_as<B, bool>
    static bool GetSetttingData(const std::string& Key, B defaultValue) {
        const std::string* v = m_SettingDic->Find(Key);
        return v ? !v->empty() : defaultValue;
    }
    static void SaveSetting(const std::string& Key, const std::string& Value);
    // Several settings in one rewrite of the file, set in this order.
    static void SaveSettings(std::initializer_list<std::pair<std::string, std::string>> pairs);

    static int Gold();
    static void SetGold(int value);
    static int AdCount();
    static void SetAdCount(int value);
    // 1-7; -1 when not chosen yet or out of range.
    static int Language();
    static void SetLanguage(int value);
    // A chapter index 0-4; -1 when none or out of range.
    static int LastMission();
    static void SetLastMission(int value);
    static bool IsAppraise();
    static void SetIsAppraise(bool value);
    static bool IsOpenSound();
    static void SetIsOpenSound(bool value);
    static bool IsPrivacyOk();
    static void SetIsPrivacyOk(bool value);

    // The current chapter.
    static void GetMissionDatas(int MissionIndex);
    // Deletes the chapter's two files; the data in memory stay.
    static void ClearMissionDatas(int MissionIndex);
    // The operation-flag test: the value is exactly "1".
    static bool GetOpreationData(const std::string& Key);
    static void SaveOperationData(const std::string& Key);
    static void SaveMissionData(const std::string& Key, const std::string& value);
    // The default when absent or not a number.
    static int GetMissionData(const std::string& Key, int defaultValue);
    static float GetMissionData(const std::string& Key, float defaultValue);
    static int ChapterIndex();
    static void SetChapterIndex(int value);

    // The current chapter's bag.
    static void SaveGetBagData(const std::string& Key);
    // Removes the first occurrence; the file is rewritten either way.
    static void SaveUseBagData(const std::string& Key);

    // Tables.
    static std::shared_ptr<ItemInfo> GetItemInfo(const std::string& ItemName);
    static void InitChatsManData(std::unordered_map<std::string, int> dic);
    // Fill the tables from their texts; bad rows are logged and skipped, repeated keys keep the first row.
    static void ReadBagItems(const std::string& text);
    static void ReadChats(const std::string& text);
    // Reads "Setting" into the settings.
    static void ReadSettings();

    static std::string ToText(const Dictionary& dic);
    static std::string ToText(const std::vector<std::string>& list);
    // A list save's text; throws on text that is not JSON or not the shape {"target":[texts]}.
    static std::vector<std::string> ListFromText(const std::string& text);
    static void ResetForTests();

private:
    static void SaveSettingFile();
    static void SaveMissionFile();
    static void SaveBagFile();
};
