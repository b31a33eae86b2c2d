#pragma once
#include "game/puzzles/mission5/Pop5SpiderBase.h"

// A spider whose walk across its web shows part of the puppets' order.
class Pop5Spider2 : public Pop5SpiderBase {
public:
    engine::Ref<engine::RectTransform> m_RotateTrans;  // the rotor

    static void Reflect(engine::TypeBuilder<Pop5Spider2>& t);

protected:
    void Build(engine::Sequence& seq) override;
};
