/*
 * Walks the spider along the sides of a square in two seconds, rests for one, then spins the rotor
 * for two, with turns that take no time.
 */
#include "game/puzzles/mission5/Pop5Spider1.h"

ENGINE_REGISTER_TYPE(Pop5Spider1, PopBase)

void Pop5Spider1::Reflect(engine::TypeBuilder<Pop5Spider1>& t) {
    ReflectShared(t);
    t.Field("m_RotateTrans", &Pop5Spider1::m_RotateTrans);
}

void Pop5Spider1::Build(engine::Sequence& seq) {
    MoveX(seq, -100, 0.25);
    Turn(seq, 0);
    MoveY(seq, 100, 0.5);
    Turn(seq, -90);
    MoveX(seq, 100, 0.5);
    Turn(seq, -180);
    MoveY(seq, -100, 0.5);
    Turn(seq, 90);
    MoveX(seq, 0, 0.25);
    seq.AppendInterval(1);
    Spin(seq, m_RotateTrans.get(), 2);
}
