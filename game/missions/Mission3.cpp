/*
 * Handles a chapter's nest shot, fishing spot, road end and door. Taps save operation flags, and
 * Init reads them back to put the scene where the animations would have left it. The fishing spot
 * has two stages on one button: the selected worm puts the fish on the line, and a later tap
 * trades the fish for the key. m_SetFish mirrors the saved fish flag at run time, so Init has to
 * restore it before that button can pay out.
 */
#include "game/missions/Mission3.h"

#include "engine/tween/Sequence.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameDataManager.h"
#include "game/missions/ChapterHelpers.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/missions/MissionManager.h"
#include "game/missions/PanelBase.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Anim.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Chat.h"
#include "services/analytics/GameAnalysis.h"

using namespace ChapterHelpers;

ENGINE_REGISTER_TYPE(Mission3, MissionBase)

void Mission3::Reflect(engine::TypeBuilder<Mission3>& t) {
    t.Field("m_FishImage", &Mission3::m_FishImage)
        .Field("m_M3BoxTrans", &Mission3::m_M3BoxTrans)
        .Field("m_ShotStoneTrans", &Mission3::m_ShotStoneTrans)
        .Field("m_PanelBeach", &Mission3::m_PanelBeach)
        .Field("m_PanelHouse", &Mission3::m_PanelHouse)
        .Method("PreShotM3BirdNest", &Mission3::PreShotM3BirdNest)
        .Method("Btn_RodeEndClick", &Mission3::Btn_RodeEndClick)
        .Method("Btn_Fish", &Mission3::Btn_Fish)
        .Method("Btn_OpenDoor", &Mission3::Btn_OpenDoor);
}


void Mission3::Init(MissionName Name) {
    MissionBase::Init(Name);
    // The shot box lies where it landed, the stone gone.
    if (Flag("ShotM3BirdNest")) {
        if (m_M3BoxTrans) {
            // These are the constants on which the sequence in PreShotM3BirdNest ends, so a
            // reloaded scene matches a played one.
            m_M3BoxTrans->SetAnchoredPosition({kBoxRestX, kBoxRestY});
            m_M3BoxTrans->SetLocalRotationZ(kBoxRestAngle);
        }
        if (m_ShotStoneTrans)
            if (auto* stone = m_ShotStoneTrans->GetComponent<engine::Image>()) Extension::InVisiable(stone);
    }
    if (Flag("SetM3Fish")) {
        // Btn_Fish looks at this member and not at the saved flag, so without this line a reloaded
        // fish could not be taken.
        m_SetFish = true;
        if (m_FishImage) Extension::Visiable(m_FishImage.get());
        ShakeFish(0);
    }
    // Shown on each Init until the flag of chat "10" is saved; AnimationEvent::Anim3 is what
    // starts that chat.
    if (!Flag("WatchChat10")) OpenCutScene("Anim3");
}

void Mission3::Open() {
    MissionBase::Open();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SoundName::bgm4);
    GameAnalysis::SetUserLevel(10);
}

void Mission3::ShakeFish(double delay) {
    engine::Image* fish = m_FishImage.get();
    if (!fish) return;
    engine::RectTransform* rt = fish->rectTransform();
    // Only the z rotation shakes, read and written through the two lambdas. The loop has no end of
    // its own: it lasts until Btn_Fish kills the tweens of this same transform.
    engine::Tweens::Shake(
        rt, [rt] { return rt->localRotationZ(); }, [rt](float z) { rt->SetLocalRotationZ(z); }, 1, 3, 50, 90, true)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetDelay(delay);
}

void Mission3::PreShotM3BirdNest() {
    engine::RectTransform* box = m_M3BoxTrans.get();
    engine::RectTransform* stone = m_ShotStoneTrans.get();
    if (box) box->SetAnchoredPosition({-342, 192});
    // Insert places steps at absolute times. The stone flies from 0 to 0.25 s and vanishes on
    // reaching the box; the box falls from 0.25 to 0.75 s while tipping to -55 degrees, then
    // slides to its rest by 1.25 s and settles at its final angle between 1.0 and 1.1 s.
    engine::Sequence seq = engine::Sequence::Create();
    if (stone) {
        seq.Insert(0, engine::TweenAnchorPos(stone, {-342, 185}, 0.25));
        // The callback keeps a Ref and tests it, since the stone may be destroyed before 0.25 s
        // have passed.
        engine::Ref<engine::RectTransform> stoneRef(stone);
        seq.InsertCallback(0.25, [stoneRef] {
            if (!stoneRef) return;
            if (auto* image = stoneRef->GetComponent<engine::Image>()) Extension::InVisiable(image);
        });
    }
    if (box) {
        seq.Insert(0.25, engine::TweenAnchorPos(box, {-272, -16.5f}, 0.5).SetEase(engine::Ease::Linear));
        seq.Insert(0.25, engine::TweenRotateZ(box, -55, 0.25));
        seq.Insert(0.75, engine::TweenAnchorPos(box, {kBoxRestX, kBoxRestY}, 0.5).SetEase(engine::Ease::Linear));
        seq.Insert(1.0, engine::TweenRotateZ(box, kBoxRestAngle, 0.1));
    }
}

void Mission3::Btn_Fish() {
    // The pay-out comes before the bait test and returns, so one tap cannot do both; the key flag
    // closes this branch for later taps.
    if (m_SetFish && !Flag("GetM3FishKey")) {
        if (engine::Image* fish = m_FishImage.get()) {
            // The shake loops without end, so it is stopped here before the fish is hidden.
            engine::Tweens::Kill(fish->rectTransform());
            Extension::Hide(fish);
        }
        Give("M3FishKey");
        GameDataManager::SaveMissionData("SetM3Fish", "");
        GameDataManager::SaveOperationData("GetM3FishKey");
        return;
    }
    Window_Bag* bag = Bag();
    if (bag && bag->IsSelect("M3FishWorm")) {
        m_SetFish = true;
        bag->UseItem(true);
        if (m_FishImage) Extension::Show(m_FishImage.get());
        // The new fish hangs still for 3 s before it shakes, while Init passes 0 because its fish
        // was already there.
        ShakeFish(3);
        GameDataManager::SaveOperationData("SetM3Fish");
    }
}

void Mission3::Btn_RodeEndClick() {
    // Having the map decides where the road leads: to the beach panel with chat "12", or through a
    // black screen to chat "11".
    if (Flag("GetM3Map")) {
        if (MissionManager* missions = MissionManager::Instance(); missions && m_PanelBeach)
            missions->OpenPanel(m_PanelBeach.get());
        Window_Chat::ChargeStartChat("12", true);
        return;
    }
    UIRoot* root = UIRoot::Instance->get();
    if (!root) return;
    engine::Ref<UIRoot> rootRef(root);
    root->ShowBlack(false, [rootRef] {
        // The screen clears only from within the callback of ShowBlack, and the chat starts even
        // if the root is gone by then.
        if (UIRoot* r = rootRef.get()) r->HideBlack(false);
        Window_Chat::ChargeStartChat("11", false);
    });
}

void Mission3::Btn_OpenDoor() {
    if (GameManager* game = GameManager::Instance()) game->GoTo(4, true);
}
