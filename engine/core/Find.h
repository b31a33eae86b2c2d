#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"

namespace engine {

// First component of type T on an active object of the loaded scenes (kept objects included).
template <class T>
T* FindObjectOfType() {
    Player* player = Player::Current();
    if (!player) return nullptr;
    for (GameObject* root : player->AllRoots())
        if (T* found = root->GetComponentInChildren<T>(false)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Player* player = Player::Current();
    if (!player) return out;
    for (GameObject* root : player->AllRoots()) root->GetComponentsInChildren<T>(out, includeInactive);
    return out;
}

}  // namespace engine
