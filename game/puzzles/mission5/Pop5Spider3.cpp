/*
 * Walks the spider up and down a vertical line, rests for a second, then traces a diamond through
 * its left, top, right and bottom corners.
 */
#include "game/puzzles/mission5/Pop5Spider3.h"

ENGINE_REGISTER_TYPE(Pop5Spider3, PopBase)

void Pop5Spider3::Reflect(engine::TypeBuilder<Pop5Spider3>& t) { ReflectShared(t); }

void Pop5Spider3::Build(engine::Sequence& seq) {
    Turn(seq, 0);
    MoveY(seq, 100, 0.5);
    Turn(seq, 180);
    MoveY(seq, -100, 0.5);
    seq.AppendInterval(1);
    Turn(seq, 30);
    Move(seq, {-100, 0}, 0.25);
    Turn(seq, -30);
    Move(seq, {0, 100}, 0.25);
    Turn(seq, -150);
    Move(seq, {100, 0}, 0.25);
    Turn(seq, 150);
    Move(seq, {0, -100}, 0.25);
}
