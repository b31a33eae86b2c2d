/*
 * Restores and plays a balance puzzle whose state is kept twice: as a saved side for each plate,
 * and as the two lists in m_SetedPlates that the sums are taken from. Init rebuilds the lists from
 * the saved values and sets the beam at once. Btn_SetPlate and Btn_GetPlate then move plates
 * between the bag and the beam, and must change list, saved value and parent together before the
 * beam turns. Balance is tested only after a plate is put on, so an empty seesaw, 0 against 0,
 * does not count as solved.
 */
#include "game/puzzles/mission2/Pop2Seesaw.h"

#include <algorithm>

#include "engine/ui/Transform.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameDataManager.h"
#include "game/ui/Extension.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"

ENGINE_REGISTER_TYPE(Pop2Seesaw, PopBase)

void Pop2Seesaw::Reflect(engine::TypeBuilder<Pop2Seesaw>& t) {
    t.Field("m_TriggerImages", &Pop2Seesaw::m_TriggerImages)
        .Field("m_PlateImages", &Pop2Seesaw::m_PlateImages)
        .Field("m_SeesawTrans", &Pop2Seesaw::m_SeesawTrans)
        .Field("m_PointerTrans", &Pop2Seesaw::m_PointerTrans)
        .Field("m_HorizontalTrans", &Pop2Seesaw::m_HorizontalTrans)
        .Field("m_Weight", &Pop2Seesaw::m_Weight)
        .Method("Btn_SetPlate", &Pop2Seesaw::Btn_SetPlate)
        .Method("Btn_GetPlate", &Pop2Seesaw::Btn_GetPlate);
}

namespace {
constexpr int kPlates = 4;
// One rule for the restore and for play, so the beam does not jump at the first move.
constexpr float kDegreesPerWeight = 2;

// The key of plate 2 is "SetM2Plate2"; its value is the side, "0" or "1".
std::string PlateKey(int plate) { return "SetM2Plate" + std::to_string(plate); }
}  // namespace

void Pop2Seesaw::Init(const std::vector<std::string>& paramters) {
    PopBase::Init(paramters);
    m_PlateTrans.assign(kPlates, nullptr);
    // Cleared first, so that a second Init does not count a restored plate twice.
    m_SetedPlates[0].clear();
    m_SetedPlates[1].clear();
    for (int p = 0; p < kPlates && p < static_cast<int>(m_PlateImages.size()); ++p) {
        engine::Image* plate = m_PlateImages[static_cast<size_t>(p)].get();
        if (!plate) continue;
        m_PlateTrans[static_cast<size_t>(p)] = plate->rectTransform();
        // Only "0" and "1" are sides; "", absent or anything else is off the seesaw.
        const std::string* value = GameDataManager::m_MissionDic->Find(PlateKey(p));
        if (!value || (*value != "0" && *value != "1")) continue;
        const int side = *value == "0" ? 0 : 1;
        m_SetedPlates[static_cast<size_t>(side)].push_back(p);
        Place(p, side);
        Extension::Visiable(plate, true);
    }
    // Must follow the loop, because the angle is computed from the lists it fills.
    TurnTo(Angle(), false);
    if (GameDataManager::GetOpreationData("OpenM2Seesaw")) StopTaps();
    WindowManager* windows = WindowManager::Instance();
    // Without a bag window this stays null, and both tap handlers return before they change
    // anything.
    m_Bag = windows && windows->HasWindow(WindowName::Window_Bag)
                ? windows->GetWindow<Window_Bag>(WindowName::Window_Bag)
                : nullptr;
}

// A plate with no entry in m_Weight counts as 0 and does not stop the sum.
int Pop2Seesaw::Sum(int side) const {
    int sum = 0;
    for (int p : m_SetedPlates[static_cast<size_t>(side)])
        if (p >= 0 && p < static_cast<int>(m_Weight.size())) sum += m_Weight[static_cast<size_t>(p)];
    return sum;
}

// Positive when side 0 is heavier: plate 3 on side 0 against plate 1 on side 1 gives 2 * (7 - 3) =
// 8 degrees with the default weights.
float Pop2Seesaw::Angle() const { return kDegreesPerWeight * static_cast<float>(Sum(0) - Sum(1)); }

// The plate index is not checked here: callers pass 0 to 3, and Init must have sized m_PlateTrans.
// If the holder is missing the plate keeps its parent but still weighs on its side.
void Pop2Seesaw::Place(int plate, int side) {
    engine::RectTransform* rt = m_PlateTrans[static_cast<size_t>(plate)].get();
    if (!rt || side >= static_cast<int>(m_HorizontalTrans.size()) || !m_HorizontalTrans[static_cast<size_t>(side)]) return;
    rt->SetParent(m_HorizontalTrans[static_cast<size_t>(side)].get(), false);
    rt->SetLocalRotationZ(0);
}

void Pop2Seesaw::TurnTo(float degrees, bool animated) {
    for (engine::RectTransform* rt : {m_SeesawTrans.get(), m_PointerTrans.get()}) {
        if (!rt) continue;
        if (animated)
            engine::TweenRotateZ(rt, degrees, 0.25);
        else
            rt->SetLocalRotationZ(degrees);
    }
}

void Pop2Seesaw::StopTaps() {
    for (const auto& image : m_TriggerImages)
        if (image) image->raycastTarget = false;
    for (const auto& image : m_PlateImages)
        if (image) image->raycastTarget = false;
}

void Pop2Seesaw::Btn_SetPlate(int side) {
    Window_Bag* bag = m_Bag.get();
    if (side < 0 || side > 1 || !bag || !bag->m_SelectedItem || !bag->m_SelectedItem->m_Info) return;
    const std::string name = bag->m_SelectedItem->m_Info->m_ItemName;
    // "M2Plate" is seven characters, so index 7 holds the plate number: "M2Plate2" gives 2. A
    // non-digit there falls outside 0 to 3 and is refused below.
    if (name.rfind("M2Plate", 0) != 0 || name.size() < 8) return;
    const int plate = name[7] - '0';
    if (plate < 0 || plate >= kPlates || plate >= static_cast<int>(m_PlateImages.size()) ||
        !m_PlateImages[static_cast<size_t>(plate)])
        return;
    GameDataManager::SaveMissionData(PlateKey(plate), std::to_string(side));
    m_SetedPlates[static_cast<size_t>(side)].push_back(plate);
    Place(plate, side);
    Extension::Show(m_PlateImages[static_cast<size_t>(plate)].get(), true);
    bag->UseItem(true);
    TurnTo(Angle(), true);
    // With the default weights 1, 3, 5 and 7 the sides are equal only as 1 + 7 against 3 + 5. The
    // flag test keeps the key from being given a second time.
    if (Sum(0) != Sum(1) || GameDataManager::GetOpreationData("OpenM2Seesaw")) return;
    if (auto info = GameDataManager::GetItemInfo("M2Key")) bag->GetItem(info, true, true);
    GameDataManager::SaveOperationData("OpenM2Seesaw");
    StopTaps();
}

void Pop2Seesaw::Btn_GetPlate(int plate) {
    if (plate < 0 || plate >= kPlates || plate >= static_cast<int>(m_PlateImages.size())) return;
    engine::Image* image = m_PlateImages[static_cast<size_t>(plate)].get();
    Window_Bag* bag = m_Bag.get();
    // A plate off the seesaw has nothing to give back.
    int side = -1;
    for (size_t s = 0; s < m_SetedPlates.size(); ++s)
        if (std::ranges::find(m_SetedPlates[s], plate) != m_SetedPlates[s].end()) side = static_cast<int>(s);
    if (!image || !bag || side < 0) return;
    // With another plate in hand the tap means its side: the new plate goes next to this one.
    const BagItem* held = bag->m_SelectedItem.get();
    if (held && held->m_Info && held->m_Info->m_ItemName.rfind("M2Plate", 0) == 0) {
        Btn_SetPlate(side);
        return;
    }
    Extension::Hide(image, false);
    // Leaves the holder for the pop-up's own object, so the plate no longer follows the beam.
    if (engine::RectTransform* rt = m_PlateTrans[static_cast<size_t>(plate)].get())
        rt->SetParent(engine::Transform::Of(gameObject()), false);
    if (auto info = GameDataManager::GetItemInfo("M2Plate" + std::to_string(plate))) bag->GetItem(info, true, true);
    for (auto& list : m_SetedPlates) std::erase(list, plate);
    // The stored value is now one that Init does not read as a side, so the plate stays off after
    // a reopen.
    GameDataManager::SaveMissionData(PlateKey(plate), "");
    TurnTo(Angle(), true);
}
