#pragma once

// Stand-in of the game's analytics facade: its start has nothing to do, and the new-player gold
// event is only written to the engine log. The analytics layer adds the rest.
class GameAnalysis {
public:
    static void Init() {}
    static void FirstFreeGold();
};
