/*
 * Runs the last chapter's room from saved flags: InitOperation rebuilds the view when the room is
 * set up, and the named actions and buttons change it during play. Two mirrors, the curtain and
 * the box must all be done, in whatever order, before the light show swaps the ice box for a door.
 * Each of those handlers tests the full set after its own step, so the last one done starts the
 * show. The balloon's position and the finish step live only in the object and start afresh with
 * it.
 */
#include "game/missions/Mission5.h"

#include "engine/ui/UiTweens.h"
#include "game/flow/GameDataManager.h"
#include "game/missions/ChapterHelpers.h"
#include "game/flow/SoundManager.h"
#include "game/missions/MissionManager.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Anim.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Chat.h"
#include "services/analytics/GameAnalysis.h"

using namespace ChapterHelpers;

ENGINE_REGISTER_TYPE(Mission5, MissionBase)

void Mission5::Reflect(engine::TypeBuilder<Mission5>& t) {
    // These strings are the names by which fields and actions are looked up. CallAction finds only
    // declared methods, so an action dropped or renamed here is skipped without an error. Helpers
    // such as SetMirrow are called directly and need no entry.
    t.Field("m_BalloonTrans", &Mission5::m_BalloonTrans)
        .Field("m_GetM5Key3", &Mission5::m_GetM5Key3)
        .Field("m_GetM5Key4", &Mission5::m_GetM5Key4)
        .Field("m_IceBox", &Mission5::m_IceBox)
        .Field("m_GetM5Door2", &Mission5::m_GetM5Door2)
        .Field("m_SetMirrowTriggers", &Mission5::m_SetMirrowTriggers)
        .Field("m_Mirrows", &Mission5::m_Mirrows)
        .Field("m_Lights", &Mission5::m_Lights)
        .Method("GetSetM5Ladder10", &Mission5::GetSetM5Ladder10)
        .Method("GetSetM5Ladder11", &Mission5::GetSetM5Ladder11)
        .Method("GetSetM5Ladder20", &Mission5::GetSetM5Ladder20)
        .Method("GetSetM5Ladder21", &Mission5::GetSetM5Ladder21)
        .Method("BreakM5Box", &Mission5::BreakM5Box)
        .Method("RemoveM5Curtain", &Mission5::RemoveM5Curtain)
        .Method("SetM5Door", &Mission5::SetM5Door)
        .Method("Btn_SetMirrow1", &Mission5::Btn_SetMirrow1)
        .Method("Btn_SetMirrow2", &Mission5::Btn_SetMirrow2)
        .Method("Btn_MoveBalloon", &Mission5::Btn_MoveBalloon)
        .Method("Btn_Finish", &Mission5::Btn_Finish);
}

namespace {
void Taps(engine::Image* image, bool on) {
    if (image) image->raycastTarget = on;
}
}  // namespace

// Gives null both for an index past the end and for an empty reference, so a template with fewer
// images is tolerated; callers test the result or pass it to Taps, which ignores null.
engine::Image* Mission5::At(const std::vector<engine::Ref<engine::Image>>& list, size_t i) const {
    return i < list.size() ? list[i].get() : nullptr;
}

bool Mission5::IceBoxReady() {
    return Flag("SetM5Mirrow1") && Flag("SetM5Mirrow2") && Flag("RemoveM5Curtain") && Flag("BreakM5Box");
}

void Mission5::Init(MissionName Name) {
    MissionBase::Init(Name);
    // The opening cut-scene depends on the WatchChat14 flag, so it opens again whenever the
    // chapter is created before that flag is set.
    if (!Flag("WatchChat14")) OpenCutScene("Anim4");
}

void Mission5::Open() {
    MissionBase::Open();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SoundName::bgm1);
    GameAnalysis::SetUserLevel(13);
}

void Mission5::InitOperation() {
    MissionBase::InitOperation();
    LadderKeys();
    for (int k = 1; k <= 2; ++k) {
        if (!Flag("SetM5Mirrow" + std::to_string(k))) continue;
        // Mirrors are numbered from 1 in flags and items but from 0 in the lists: k = 2 reads
        // SetM5Mirrow2 and uses element 1.
        Taps(At(m_SetMirrowTriggers, static_cast<size_t>(k - 1)), false);
        if (engine::Image* mirror = At(m_Mirrows, static_cast<size_t>(k - 1))) Extension::Visiable(mirror);
    }
    // The show has run before: the ice box is gone, and the door stands there until taken.
    if (IceBoxReady()) {
        if (m_IceBox) Extension::InVisiable(m_IceBox.get(), false);
        if (!Flag("GetM5Door2") && m_GetM5Door2) Extension::Visiable(m_GetM5Door2.get(), true);
    }
}

// The ladder starts under key 3 ("GetSetM5Ladder1" at 0) and can stand under key 4
// ("GetSetM5Ladder2" at 1); a key is in reach, until taken, wherever it stands.
void Mission5::LadderKeys() {
    // The defaults matter in a new save: with both values absent, 0 != 1 leaves key 3 in reach,
    // while 0 == 1 keeps key 4 out of reach.
    Taps(m_GetM5Key3.get(), GameDataManager::GetMissionData("GetSetM5Ladder1", 0) != 1 && !Flag("GetM5Key3"));
    Taps(m_GetM5Key4.get(), GameDataManager::GetMissionData("GetSetM5Ladder2", 0) == 1 && !Flag("GetM5Key4"));
}

// The four ladder actions need no state of their own, because LadderKeys reads both saved
// positions again.
void Mission5::GetSetM5Ladder10() { LadderKeys(); }
void Mission5::GetSetM5Ladder11() { LadderKeys(); }
void Mission5::GetSetM5Ladder20() { LadderKeys(); }
void Mission5::GetSetM5Ladder21() { LadderKeys(); }

void Mission5::BreakM5Box() {
    if (IceBoxReady()) LightShow();
}

void Mission5::RemoveM5Curtain() {
    if (IceBoxReady()) LightShow();
}

void Mission5::SetM5Door() {
    if (MissionManager* missions = MissionManager::Instance()) missions->CloseAllPop();
}

void Mission5::Btn_SetMirrow1() { SetMirrow(1); }
void Mission5::Btn_SetMirrow2() { SetMirrow(2); }

void Mission5::SetMirrow(int k) {
    const std::string item = "M5Mirrow" + std::to_string(k);
    Window_Bag* bag = Bag();
    // Without the matching item selected in the bag the tap changes nothing.
    if (!bag || !bag->IsSelect(item)) return;
    // The flag must be saved before the IceBoxReady test below, which reads it; otherwise the
    // second mirror, placed last, would not start the show.
    GameDataManager::SaveOperationData("SetM5Mirrow" + std::to_string(k));
    bag->UseItem(true);
    Taps(At(m_SetMirrowTriggers, static_cast<size_t>(k - 1)), false);
    if (engine::Image* mirror = At(m_Mirrows, static_cast<size_t>(k - 1))) Extension::Show(mirror);
    if (IceBoxReady()) LightShow();
}

// Saves nothing itself: the end state follows from the four flags, so a show cut short is restored
// as finished by InitOperation.
void Mission5::LightShow() {
    engine::Ref<Mission5> self(this);
    engine::Tween third;
    for (size_t i = 0; i < m_Lights.size(); ++i)
        if (engine::Image* l = m_Lights[i].get()) {
            engine::Tween fade = engine::TweenFade(l, 1, 1);
            if (i == 2) third = fade;
        }
    auto fadeOut = [self] {
        // The fade can end after the chapter object is gone, so the reference is tested before its
        // members are used.
        Mission5* m = self.get();
        if (!m) return;
        for (auto& light : m->m_Lights)
            if (engine::Image* l = light.get()) engine::TweenFade(l, 0, 3);
        if (engine::Image* box = m->m_IceBox.get()) {
            engine::TweenFade(box, 0, 3);
            // Touches switch over at once, before the fades end: the box stops taking them and the
            // door starts.
            box->raycastTarget = false;
        }
        if (engine::Image* door = m->m_GetM5Door2.get()) {
            engine::TweenFade(door, 1, 3);
            door->raycastTarget = true;
        }
    };
    // The third light's fade ends the first part; without lights the second part runs at once.
    if (third.IsActive())
        third.OnComplete(fadeOut);
    else
        fadeOut();
}

void Mission5::Btn_MoveBalloon() {
    engine::RectTransform* balloon = m_BalloonTrans.get();
    if (!balloon) return;
    auto* image = balloon->GetComponent<engine::Image>();
    if (!image || !image->raycastTarget) {
        // A balloon that takes no touches is put at x = 100 with its y kept; the step does not
        // advance and no text is shown.
        balloon->SetAnchoredPosition({100, balloon->anchoredPosition().y});
        return;
    }
    // Steps 0, 1 and 2 give x = 50, 100 and 150, then the cycle returns to 50.
    engine::TweenAnchorPosX(balloon, 50.f * static_cast<float>(m_BallStep) + 50.f, 0.5);
    m_BallStep = (m_BallStep + 1) % 3;
    if (UIRoot* root = UIRoot::Instance->get()) root->ShowTop("2069");
}

void Mission5::Btn_Finish() {
    // Once the last cut-scene runs, the way out is taken.
    WindowManager* windows = WindowManager::Instance();
    // Returning here also skips the increment, so taps during the cut-scene leave m_Step as it
    // was.
    if (m_Step > 0 && windows && windows->HasWindow(WindowName::Window_Anim) &&
        windows->GetWindow<Window_Anim>(WindowName::Window_Anim)->gameObject()->activeInHierarchy())
        return;
    // The first press starts the chat and raises m_Step to 1; later presses open the cut-scene.
    if (m_Step == 0) {
        Window_Chat::ChargeStartChat("17", false);
    } else {
        OpenCutScene("Anim5");
        if (SoundManager* sound = SoundManager::Instance()) {
            sound->PauseBGM();
            sound->PlayEffect(SoundName::bgm5);
        }
    }
    ++m_Step;
}
