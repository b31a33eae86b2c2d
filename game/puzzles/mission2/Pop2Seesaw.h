#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/PopBase.h"

class Window_Bag;

// The seesaw: four weighted plates go on its two sides; it tilts by the difference of the sums
// and gives the key once both sides weigh the same.
class Pop2Seesaw : public PopBase {
public:
    std::vector<engine::Ref<engine::Image>> m_TriggerImages;  // the drop targets of the two sides
    std::vector<engine::Ref<engine::Image>> m_PlateImages;    // plates 0 to 3
    engine::Ref<engine::RectTransform> m_SeesawTrans;
    engine::Ref<engine::RectTransform> m_PointerTrans;
    std::vector<engine::Ref<engine::RectTransform>> m_HorizontalTrans;  // the holders of side 0 and 1
    std::vector<engine::Ref<engine::RectTransform>> m_PlateTrans;       // filled at Init
    std::vector<int> m_Weight{1, 3, 5, 7};
    std::array<std::vector<int>, 2> m_SetedPlates;
    engine::Ref<Window_Bag> m_Bag;

    void Init(const std::vector<std::string>& paramters) override;
    void Btn_SetPlate(int side);
    void Btn_GetPlate(int plate);

    // Degrees the beam stands at for the plates now placed.
    float Angle() const;

    static void Reflect(engine::TypeBuilder<Pop2Seesaw>& t);

private:
    int Sum(int side) const;
    void Place(int plate, int side);
    void TurnTo(float degrees, bool animated);
    void StopTaps();
};
