#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "game/puzzles/PopBase.h"

// The mouse hole: a set trap brings the mouse while no one looks, and it leaves the key.
class Pop1MouseHole : public PopBase {
public:
    engine::Ref<engine::Image> m_SetTrigger;
    engine::Ref<engine::Image> m_SetMouseTripImage;
    engine::Ref<engine::Image> m_BrandImage;  // the bait
    engine::Ref<engine::Image> m_KeyImage;
    bool m_SetMouseTrip = false;
    bool m_GetKey = false;

    void Init(const std::vector<std::string>& paramters) override;
    void Close() override;
    void Btn_SetMouseTrip();
    void Btn_GetKey();
    // The mouse's visit after a wait; not started by the pop-up itself.
    static engine::Routine WaitForMouse(engine::Ref<Pop1MouseHole> self);

    static void Reflect(engine::TypeBuilder<Pop1MouseHole>& t);

private:
    void LeaveKey();
};
