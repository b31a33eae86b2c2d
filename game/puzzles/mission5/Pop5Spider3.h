#pragma once
#include "game/puzzles/mission5/Pop5SpiderBase.h"

// A spider whose walk across its web shows part of the puppets' order.
class Pop5Spider3 : public Pop5SpiderBase {
public:

    static void Reflect(engine::TypeBuilder<Pop5Spider3>& t);

protected:
    void Build(engine::Sequence& seq) override;
};
