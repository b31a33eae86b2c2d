#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/PopBase.h"

// A wall of crawling insects: four endless sequences that run only while the pop-up is open.
class Pop1InserctWall : public PopBase {
public:
    std::vector<engine::Ref<engine::RectTransform>> m_InserctTrans;  // four insects
    std::vector<engine::Sequence> m_InserctTweeners;                  // built at Init

    void Init(const std::vector<std::string>& paramters) override;
    void Open() override;
    void Close() override;

    static void Reflect(engine::TypeBuilder<Pop1InserctWall>& t);
};
