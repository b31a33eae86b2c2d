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
    // The beach's opening: chat "10", then the cut-scene closes.
    void Anim3();
    // The shore house's opening: chat "14", then the cut-scene closes.
    void Anim4();
    // The last cut-scene: chat "18", and when it ends, the ending.
    void Anim5();

    // The ending: the loading cover fades in, the game returns to the title, the cover clears,
    // the chapter picker closes and the store page is offered.
    static void Ending();

    static void Reflect(engine::TypeBuilder<AnimationEvent>& t);

private:
    // A cut-scene's exit runs once, however often its key or a tap reaches it.
    bool Once();
    bool m_Fired = false;
};
