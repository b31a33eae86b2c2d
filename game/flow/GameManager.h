#pragma once
#include "engine/core/Component.h"

// The app controller and the host object of the game's managers.
class GameManager : public engine::Behaviour {
public:
    // Set when the object is created; null before that and once it is destroyed.
    static GameManager* Instance();

    void Awake() override;
};
