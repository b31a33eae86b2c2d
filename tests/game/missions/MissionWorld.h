#pragma once
#include <map>
#include <string>

#include "game/missions/MissionManager.h"
#include "tests/game/GameWorld.h"
#include "tests/game/missions/TestChapter.h"

namespace testing_support {

// Replaces the game's "prefabs" bundle with one that also holds the test chapters and close-ups
// (tests/game/missions/content), plus any extra files given, and registers the bundle "testpics"
// and any extra bundles (name -> files). Call after the game has started.
void AddTestPrefabs(const std::map<std::string, std::string>& extra = {},
                    const std::map<std::string, std::map<std::string, std::string>>& bundles = {});

// The open chapter's index, -1 when none is open.
int OpenMissionIndex();

// The started game with the test chapters, its bag and HUD open.
class MissionWorld : public GameWorld {
protected:
    void SetUp() override;
    MissionManager* missions = nullptr;
    // Opens chapter index 0 and returns its chapter object.
    TestMission* OpenTestMission();
    Window_Bag* Bag();
    // Replaces the skip table with these rows (id -> price in both price modes).
    static void SetSkipPrices(const std::map<std::string, int>& prices);
    // Puts the item in the bag, selected when select is set.
    void GiveItem(const std::string& name, bool select);
};

}  // namespace testing_support
