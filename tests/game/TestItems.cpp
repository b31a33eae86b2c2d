#include "tests/game/TestItems.h"

#include <set>

#include <nlohmann/json.hpp>

#include "game/flow/GameDataManager.h"
#include "game/flow/LanguageManager.h"

namespace testing_support {

void AddItemTexts(const std::vector<std::string>& names) {
    auto table = nlohmann::json::parse(GameDataManager::TableText("LanguageText"));
    for (const std::string& name : names)
        table["Infos"].push_back({{"Texts", {name, name, name, name, name, name, name, name}}});
    LanguageManager::Instance()->ReadTables(table.dump(), GameDataManager::TableText("ChatTexts"));
}

void ReadItemRows(const std::string& table) {
    auto merged = nlohmann::json::parse(table);
    std::string game = GameDataManager::TableText("BagItems");
    if (game.rfind("\xEF\xBB\xBF", 0) == 0) game.erase(0, 3);
    auto shipped = nlohmann::json::parse(game, nullptr, false);
    if (shipped.is_object() && shipped["Infos"].is_array()) {
        std::set<std::string> names;
        for (const auto& row : merged["Infos"]) names.insert(row["Texts"][0].get<std::string>());
        for (const auto& row : shipped["Infos"])
            if (!names.count(row["Texts"][0].get<std::string>())) merged["Infos"].push_back(row);
    }
    GameDataManager::ReadBagItems(merged.dump());
}

}  // namespace testing_support
