#pragma once

// Stand-in of the game's analytics facade: only its start, which has nothing to do. The analytics
// layer adds the rest.
class GameAnalysis {
public:
    static void Init() {}
};
