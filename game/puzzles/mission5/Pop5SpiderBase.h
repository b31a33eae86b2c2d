#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/PopBase.h"

// What the three spider pop-ups share: a tap builds the spider's walk once, plays it, and later
// taps replay it from the start unless it is still playing.
class Pop5SpiderBase : public PopBase {
public:
    engine::Ref<engine::RectTransform> m_SpiderTrans;
    engine::Sequence m_Sequence;

    void Btn_SpiderClick();

    // Declares the shared field and handler on a spider's own type.
    template <class T>
    static void ReflectShared(engine::TypeBuilder<T>& t) {
        t.Field("m_SpiderTrans", &T::m_SpiderTrans).Method("Btn_SpiderClick", &T::Btn_SpiderClick);
    }

protected:
    virtual void Build(engine::Sequence& seq) = 0;
    // Steps of a walk: linear moves, turns at once, the rotor's full turn.
    void MoveX(engine::Sequence& seq, float x, double seconds);
    void MoveY(engine::Sequence& seq, float y, double seconds);
    void Move(engine::Sequence& seq, engine::Vector2 to, double seconds);
    void Turn(engine::Sequence& seq, float angle);
    void Spin(engine::Sequence& seq, engine::RectTransform* rotor, double seconds);
};
