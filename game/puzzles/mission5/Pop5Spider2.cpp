/*
 * Spins the rotor first, rests for a second, then walks the spider through slanted legs up to the
 * top and down to the lower right.
 */
#include "game/puzzles/mission5/Pop5Spider2.h"

ENGINE_REGISTER_TYPE(Pop5Spider2, PopBase)

void Pop5Spider2::Reflect(engine::TypeBuilder<Pop5Spider2>& t) {
    ReflectShared(t);
    t.Field("m_RotateTrans", &Pop5Spider2::m_RotateTrans);
}

void Pop5Spider2::Build(engine::Sequence& seq) {
    Turn(seq, 90);
    Spin(seq, m_RotateTrans.get(), 2);
    seq.AppendInterval(1);
    MoveX(seq, -100, 0.25);
    Turn(seq, -30);
    Move(seq, {0, 100}, 0.75);
    Turn(seq, -150);
    Move(seq, {100, -100}, 0.75);
    Turn(seq, 90);
    MoveX(seq, 0, 0.25);
}
