#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "game/puzzles/locks/LockBase.h"

// The tile-pair board: two tiles of one picture, tapped one after the other, both go. No path
// rule joins them. The lock opens when all seventy are gone.
class Pop4LLK : public LockBase {
public:
    static constexpr int kTiles = 70;

    std::vector<std::shared_ptr<engine::Sprite>> m_LLKSprites;  // picture ids 0 to 13
    std::vector<int> m_Keys{0, 4, 1, 2, 8,  12, 6, 3, 11, 9, 10, 12, 5, 13, 4,  12, 1, 0, 2, 10,
                            3, 11, 4, 0, 9,  6, 11, 13, 5, 7, 8,  4,  0, 1,  2,  10, 7, 9, 11, 4,
                            3, 6, 12, 5, 9,  11, 1, 10, 1, 13, 4,  1,  12, 2,  6,  3, 0, 1, 12, 4,
                            4, 13, 4, 11, 4, 9, 1, 0,  5, 9};
    int m_NowSelect = -1;

    void CloseInit() override;
    void Btn_TriggerClick(int index) override;

    static void Reflect(engine::TypeBuilder<Pop4LLK>& t);

private:
    void Tint(int tile, float grey);
};
