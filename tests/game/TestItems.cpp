/*
 * Merges the tests' table rows with the game's own in memory and hands the joined JSON text to the
 * game's readers, so test items get their texts and table entries through the same path as shipped
 * ones.
 */
#include "tests/game/TestItems.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/PerRun.h"

#include "game/flow/GameDataManager.h"
#include "game/flow/LanguageManager.h"

namespace testing_support {

namespace {
// Every name given during this test: reading the tables again must keep the earlier ones.
engine::PerRun<std::set<std::string>> g_names;
}  // namespace

void AddItemTexts(const std::vector<std::string>& names) {
    g_names->insert(names.begin(), names.end());
    auto table = nlohmann::json::parse(GameDataManager::TableText("LanguageText"));
    for (const std::string& name : *g_names)
        table["Infos"].push_back({{"Texts", {name, name, name, name, name, name, name, name}}});
    LanguageManager::Instance()->ReadTables(table.dump(), GameDataManager::TableText("ChatTexts"));
}

void ReadItemRows(const std::string& table) {
    auto merged = nlohmann::json::parse(table);
    std::string game = GameDataManager::TableText("BagItems");
    if (game.rfind("\xEF\xBB\xBF", 0) == 0) game.erase(0, 3);
    // With exceptions off, game text that does not parse gives a value that is no object, and the
    // test rows are read alone.
    auto shipped = nlohmann::json::parse(game, nullptr, false);
    if (shipped.is_object() && shipped["Infos"].is_array()) {
        // A shipped row whose name the test table also has is left out, so the test's row wins.
        std::set<std::string> names;
        for (const auto& row : merged["Infos"]) names.insert(row["Texts"][0].get<std::string>());
        for (const auto& row : shipped["Infos"])
            if (!names.count(row["Texts"][0].get<std::string>())) merged["Infos"].push_back(row);
    }
    GameDataManager::ReadBagItems(merged.dump());
}

}  // namespace testing_support
