#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/PopBase.h"

// Under the bed: the broom pushed under it stops the trigger covering what lies there.
class Pop1BedDown : public PopBase {
public:
    engine::Ref<engine::Image> m_Trigger;
    engine::Ref<engine::RectTransform> m_BroomTrans;

    void Init(const std::vector<std::string>& paramters) override;
    void Btn_SetBroom();

    static void Reflect(engine::TypeBuilder<Pop1BedDown>& t);
};
