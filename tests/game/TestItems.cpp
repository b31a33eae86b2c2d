#include "tests/game/TestItems.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Player.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/LanguageManager.h"

namespace testing_support {

namespace {
// Every name given during this test: reading the tables again must keep the earlier ones.
std::set<std::string> g_names;
}  // namespace

void AddItemTexts(const std::vector<std::string>& names) {
    static const bool registered = [] {
        engine::Player::AddStaticReset([] { g_names.clear(); });
        return true;
    }();
    (void)registered;
    g_names.insert(names.begin(), names.end());
    auto table = nlohmann::json::parse(GameDataManager::TableText("LanguageText"));
    for (const std::string& name : g_names)
        table["Infos"].push_back({{"Texts", {name, name, name, name, name, name, name, name}}});
    LanguageManager::Instance()->ReadTables(table.dump(), GameDataManager::TableText("ChatTexts"));
}

}  // namespace testing_support
