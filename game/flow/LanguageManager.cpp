/*
 * Builds one id-to-text map for the current language out of two tables. The language number
 * doubles as the column index in each row, with the id in column 0, so changing language means
 * running GetLanguageInfo again. ReadTables also collects a speaker number per chat id and passes
 * that map to GameDataManager, while GetText only looks up what was loaded.
 */
#include "game/flow/LanguageManager.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "foundation/assets/AssetBundleManager.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/core/JsonUtil.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameDatas.h"

namespace {

// Columns 1 to 7 hold the languages, so the speaker number sits just past them.
constexpr size_t kSpeakerColumn = 8;

// Empty text returns false silently; a parse failure is logged. The assignment happens only after
// a full conversion, so on failure out keeps its earlier contents and callers must not use it.
bool ParseTable(const char* table, const std::string& text, GameDatas& out) {
    if (text.empty()) return false;
    try {
        out = Kestrel::Core::JsonUtil::Json::parse(text).get<GameDatas>();
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("table ") + table + " does not parse: " + e.what());
        return false;
    }
}

// A short row gives "" rather than reading past its end.
const std::string& Column(const std::vector<std::string>& row, size_t column) {
    static const std::string kEmpty;
    return column < row.size() ? row[column] : kEmpty;
}

}  // namespace

int LanguageManager::FromSystemLanguage(engine::SystemLanguage language) {
    using L = engine::SystemLanguage;
    switch (language) {
        case L::Chinese:
        case L::ChineseSimplified:
        case L::ChineseTraditional: return 1;
        case L::French: return 5;
        case L::German: return 3;
        case L::Japanese: return 6;
        case L::Korean: return 7;
        case L::Russian: return 4;
        default: return 2;
    }
}

int LanguageManager::CurrentLanguage() {
    int stored = GameDataManager::Language();
    return stored >= 1 && stored <= 7 ? stored : FromSystemLanguage(engine::Application::systemLanguage());
}

// Only -1 counts as no choice and gets stored; any other stored number is left for CurrentLanguage
// to judge.
void LanguageManager::Init() {
    if (GameDataManager::Language() == -1)
        GameDataManager::SetLanguage(FromSystemLanguage(engine::Application::systemLanguage()));
    GetLanguageInfo();
}

void LanguageManager::GetLanguageInfo() { ReadTables(GameDataManager::TableText("LanguageText"), GameDataManager::TableText("ChatTexts")); }

// With language 3, a row of id, "A", "B", "C" yields "C"; with language 5 the same row is too
// short and yields "". Since emplace keeps the first entry, a repeated id keeps its earlier text,
// and LanguageText wins over ChatTexts.
void LanguageManager::ReadTables(const std::string& languageText, const std::string& chatTexts) {
    m_TextDic.clear();
    const auto column = static_cast<size_t>(CurrentLanguage());
    GameDatas table;
    if (ParseTable("LanguageText", languageText, table))
        for (const auto& row : table.Infos)
            if (!row.Texts.empty()) m_TextDic.emplace(row.Texts[0], Column(row.Texts, column));
    std::unordered_map<std::string, int> speakers;
    if (ParseTable("ChatTexts", chatTexts, table))
        for (const auto& row : table.Infos) {
            if (row.Texts.empty()) continue;
            m_TextDic.emplace(row.Texts[0], Column(row.Texts, column));
            // Assignment, unlike emplace above, lets the last row of a repeated id decide the
            // speaker.
            speakers[row.Texts[0]] = EngineExtensions::ToInt(Column(row.Texts, kSpeakerColumn), 0);
        }
    // Runs even when ChatTexts failed to parse, handing over an empty map.
    GameDataManager::InitChatsManData(std::move(speakers));
}

std::string LanguageManager::GetText(const std::string& id) {
    auto it = m_TextDic.find(id);
    if (it == m_TextDic.end()) {
        engine::Debug::LogError(fmt::format("ID = {0} Language Not Found", id));
        return "";
    }
    return it->second;
}
