#pragma once
#include <climits>

#include "game/flow/GameDataManager.h"

// Gold and counter arithmetic over the settings: sums saturate, nothing goes below zero.
class GoldMath {
public:
    static int Add(int a, int b) {
        long long sum = static_cast<long long>(a) + b;
        if (sum > INT_MAX) return INT_MAX;
        return sum < 0 ? 0 : static_cast<int>(sum);
    }
    // The player's gold; an edited negative value counts as none.
    static int Current() {
        int gold = GameDataManager::Gold();
        return gold < 0 ? 0 : gold;
    }
    static void AddGold(int n) { GameDataManager::SetGold(Add(Current(), n)); }
    // The caller has checked that the gold covers the price.
    static void SpendGold(int price) { GameDataManager::SetGold(Add(Current(), -price)); }
    static void AddAdCount() { GameDataManager::SetAdCount(Add(GameDataManager::AdCount(), 1)); }
};
