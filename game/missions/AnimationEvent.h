#pragma once
#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"

// The receiver on every cut-scene template: its animation calls these by name.
class AnimationEvent : public engine::Behaviour {
public:
    // The garden's opening: chat "4", then the cut-scene closes.
    void Anim1();
    // The balloon leaves the fairground: the cut-scene closes and the beach opens.
    void Anim2();

    static void Reflect(engine::TypeBuilder<AnimationEvent>& t);
};
