#include "tests/game/TestItems.h"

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

}  // namespace testing_support
