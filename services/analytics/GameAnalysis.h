#pragma once

// The game's analytics facade.
// Stand-in: the new-player gold event is only written to the engine log; nothing is sent.
class GameAnalysis {
public:
    static void FirstFreeGold();
};
