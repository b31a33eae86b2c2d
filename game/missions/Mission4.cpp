/*
 * Runs a chapter of item puzzles: a lever that brings down a saw, a bucket on a handle, a star
 * pattern, a fairy who wants an apple, and a balloon that is the way out. The saved operation
 * flags are the state that ties it together. Handlers check flags and the selected bag item, save
 * a new flag and play an animation. InitOperation reads the same flags and sets the end states
 * directly, so an animation and its restore have to agree. The way out opens once both balloon
 * flags are set.
 */
#include "game/missions/Mission4.h"

#include "engine/ui/UiTweens.h"
#include "foundation/core/CoroutineManager.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/SoundManager.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Anim.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Chat.h"
#include "services/analytics/GameAnalysis.h"

ENGINE_REGISTER_TYPE(Mission4, MissionBase)

void Mission4::Reflect(engine::TypeBuilder<Mission4>& t) {
    // These strings are the names by which the template's fields and calls find the members, so a
    // string changed here must change in the template as well.
    t.Field("m_HitSawTrigger", &Mission4::m_HitSawTrigger)
        .Field("m_HandleMask", &Mission4::m_HandleMask)
        .Field("m_StoneImage", &Mission4::m_StoneImage)
        .Field("m_CoinToken", &Mission4::m_CoinToken)
        .Field("m_PineappleImage", &Mission4::m_PineappleImage)
        .Field("m_Paper1Image", &Mission4::m_Paper1Image)
        .Field("m_Paper2Image", &Mission4::m_Paper2Image)
        .Field("m_CobNetImage", &Mission4::m_CobNetImage)
        .Field("m_FairyImage", &Mission4::m_FairyImage)
        .Field("m_RainbowImage", &Mission4::m_RainbowImage)
        .Field("m_KeyImage", &Mission4::m_KeyImage)
        .Field("m_EdgeAxeTrigger", &Mission4::m_EdgeAxeTrigger)
        .Field("m_EdgeAxeImage", &Mission4::m_EdgeAxeImage)
        .Field("m_NextTrigger", &Mission4::m_NextTrigger)
        .Field("m_NextCursor", &Mission4::m_NextCursor)
        .Field("m_SawFloating", &Mission4::m_SawFloating)
        .Field("m_StarTriggers", &Mission4::m_StarTriggers)
        .Field("m_SawTrans", &Mission4::m_SawTrans)
        .Field("m_BucketTrans", &Mission4::m_BucketTrans)
        .Field("m_CarTrans", &Mission4::m_CarTrans)
        .Method("RemoveM4CarBrake", &Mission4::RemoveM4CarBrake)
        .Method("SetM4Apple", &Mission4::SetM4Apple)
        .Method("FireM4Balloon", &Mission4::FireM4Balloon)
        .Method("OpenM4Balloon", &Mission4::OpenM4Balloon)
        .Method("Btn_HitSaw", &Mission4::Btn_HitSaw)
        .Method("Btn_GetSaw", &Mission4::Btn_GetSaw)
        .Method("Btn_BucketDown", &Mission4::Btn_BucketDown)
        .Method("Btn_BucketClick", &Mission4::Btn_BucketClick)
        .Method("Btn_StarClick", &Mission4::Btn_StarClick)
        .Method("Btn_GetCoin", &Mission4::Btn_GetCoin)
        .Method("Btn_Next", &Mission4::Btn_Next);
}

namespace {
bool Flag(const char* key) { return GameDataManager::GetOpreationData(key); }

// Checks HasWindow first and returns null when there is no bag. The handlers treat that as no item
// selected.
Window_Bag* Bag() {
    WindowManager* windows = WindowManager::Instance();
    if (!windows || !windows->HasWindow(WindowName::Window_Bag)) return nullptr;
    return windows->GetWindow<Window_Bag>(WindowName::Window_Bag);
}

void ShowTop(const char* id) {
    if (UIRoot* root = UIRoot::Instance->get()) root->ShowTop(id);
}

// Puts the item in the bag with its fly-in, saved; false when the table has no such item.
bool Give(const char* name) {
    Window_Bag* bag = Bag();
    auto info = GameDataManager::GetItemInfo(name);
    // Also false without a bag. Callers that test the result then leave their flag unsaved, so the
    // item can still be taken later.
    if (!bag || !info) return false;
    bag->GetItem(info, true, true);
    return true;
}

void SwitchOff(engine::Image* image) {
    if (image) image->SetEnabled(false);
}

// End positions used by both the animations and InitOperation, so a reloaded chapter shows the saw
// and the car where their tweens leave them.
const engine::Vector2 kSawDown{-280, -130};
const engine::Vector2 kCarParked{16, 79};
}  // namespace

// The saw's image sits on the same object as m_SawTrans, so it is fetched from there; null when
// the transform or the image is missing.
engine::Image* Mission4::SawImage() const {
    return m_SawTrans ? m_SawTrans->GetComponent<engine::Image>() : nullptr;
}

void Mission4::Init(MissionName Name) {
    MissionBase::Init(Name);
    Window_Chat::ChargeStartChat("7", true);
}

void Mission4::Open() {
    MissionBase::Open();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SoundName::bgm3);
    GameAnalysis::SetUserLevel(7);
}

void Mission4::InitOperation() {
    MissionBase::InitOperation();
    ShowCoinTray();
    // After the operations' own restores, which would otherwise overwrite these.
    if (Flag("SetM4Stone") && Flag("HitM4Saw")) {
        SwitchOff(m_StoneImage.get());
        SwitchOff(m_SawFloating.get());
        // A saw already taken is switched off. One still lying there is put at its landing place
        // and takes touches, as after the fall.
        if (Flag("GetM4Saw")) {
            SwitchOff(SawImage());
        } else {
            if (engine::Image* saw = SawImage()) saw->raycastTarget = true;
            if (m_SawTrans) m_SawTrans->SetAnchoredPosition(kSawDown);
        }
        if (Flag("ApartM4Seesaw") && m_HitSawTrigger) Extension::InVisiable(m_HitSawTrigger.get(), false);
    }
    if (Flag("SetM4Handle")) {
        if (m_HandleMask) Extension::InVisiable(m_HandleMask.get());
        // Pineapple placed but its paper not yet taken: the fruit is shown again, and the next
        // trip of the bucket swaps it for the paper.
        if (Flag("SetM4Pineapple") && !Flag("GetM4Paper2") && m_PineappleImage)
            Extension::Visiable(m_PineappleImage.get());
    }
    if (Flag("RemoveM4CarBrake")) {
        if (m_CarTrans) {
            // Position and scale 0.6 are the end values of the tweens in RemoveM4CarBrake; a
            // change there belongs here too.
            m_CarTrans->SetAnchoredPosition(kCarParked);
            m_CarTrans->SetLocalScale({0.6f, 0.6f, 0.6f});
        }
        SwitchOff(m_CobNetImage.get());
    }
    // The fairy and her rainbow stay once she has the apple; only the key goes when taken.
    if (Flag("SetM4Apple")) {
        if (m_FairyImage) Extension::Visiable(m_FairyImage.get());
        if (m_RainbowImage) m_RainbowImage->fillAmount = 1;
        if (!Flag("GetM4Key") && m_KeyImage) Extension::Visiable(m_KeyImage.get(), true);
    }
    if (Flag("CompleteM4Stars")) {
        // Rebuilds the solved pattern: indexes 0 to 6 are lit, matching the seven ones in
        // Btn_StarClick, and no star takes touches any more.
        for (size_t i = 0; i < m_StarTriggers.size(); ++i) {
            engine::Image* star = m_StarTriggers[i].get();
            if (!star) continue;
            star->raycastTarget = false;
            if (i < 7) Extension::Visiable(star);
        }
        // The axe comes back only while it has not been collected.
        if (!Flag("GetM4EdgeAxe")) {
            if (m_EdgeAxeImage) Extension::Visiable(m_EdgeAxeImage.get());
            if (m_EdgeAxeTrigger) Extension::Visiable(m_EdgeAxeTrigger.get(), true);
        }
    }
    // The restore's counterpart of OpenWay: the same trigger and cursor, set without the fade.
    if (Flag("FireM4Balloon") && Flag("OpenM4Balloon")) {
        if (m_NextCursor) Extension::Visiable(m_NextCursor.get());
        if (m_NextTrigger) m_NextTrigger->raycastTarget = true;
    }
}

// The lever works in stages. The first hit needs the stone and throws it at the saw. After that,
// the selected screw takes the lever apart, and a tap without the screw shows a hint.
void Mission4::Btn_HitSaw() {
    Window_Bag* bag = Bag();
    // The screw counts only once the saw is down: before that the lever must still fall.
    if (Flag("HitM4Saw") && bag && bag->IsSelect("M4Screw")) {
        Give("M4Seesaw");
        bag->UseItem(true);
        GameDataManager::SaveOperationData("ApartM4Seesaw");
        if (m_HitSawTrigger) Extension::Hide(m_HitSawTrigger.get(), false);
        return;
    }
    if (Flag("HitM4Saw")) {
        ShowTop("2054");
        return;
    }
    // Without the stone the lever throws nothing, and the restore could not bring the saw back.
    if (!Flag("SetM4Stone")) return;
    // Saved before the tweens start, so leaving in mid-flight still restores the chapter with the
    // saw down.
    GameDataManager::SaveOperationData("HitM4Saw");
    if (m_HitSawTrigger) engine::TweenRotateZ(m_HitSawTrigger->rectTransform(), 15, 0.1);
    if (m_StoneImage) {
        // The stone cuts the saw's rope and flies off: neither stays on screen (as the restore has them).
        engine::Ref<Mission4> self(this);
        engine::TweenAnchorPos(m_StoneImage->rectTransform(), {-355, 329}, 0.25).OnComplete([self] {
            if (!self) return;
            SwitchOff(self->m_StoneImage.get());
            SwitchOff(self->m_SawFloating.get());
        });
    }
    if (m_SawTrans) {
        // Fall and spin share the delay of 0.15 and the duration of 1, so they end together at
        // 1.15, well after the stone arrives at 0.25.
        engine::TweenAnchorPos(m_SawTrans.get(), kSawDown, 1).SetDelay(0.15);
        engine::TweenRotateZ(m_SawTrans.get(), -360, 1, engine::RotateMode::FastBeyond360).SetDelay(0.15);
    }
    // Touches are on from the start of the fall, so the saw can be taken before it lands.
    if (engine::Image* saw = SawImage()) saw->raycastTarget = true;
}

void Mission4::Btn_GetSaw() {
    // The flag stops a second saw. Give runs before the flag is saved: if it fails, the saw stays
    // in the scene and can be tapped again.
    if (Flag("GetM4Saw") || !Give("M4Saw")) return;
    GameDataManager::SaveOperationData("GetM4Saw");
    if (engine::Image* saw = SawImage()) Extension::Hide(saw, false);
}

// Until the handle is mounted, a tap either mounts it or shows a hint, and then returns. Lowering
// the bucket takes a further tap.
void Mission4::Btn_BucketDown() {
    if (!Flag("SetM4Handle")) {
        Window_Bag* bag = Bag();
        if (bag && bag->IsSelect("M4Handle")) {
            GameDataManager::SaveOperationData("SetM4Handle");
            bag->UseItem(true);
            if (m_HandleMask) Extension::Hide(m_HandleMask.get());
        } else {
            ShowTop("2064");
        }
        return;
    }
    // A tap during a trip is ignored, otherwise a second tween would start from a point halfway
    // and pull against the first.
    if (m_BucketTweener.IsPlaying() || !m_BucketTrans) return;
    engine::Ref<Mission4> self(this);
    // A new flag for this trip, shared with the callback so that it outlives this method. The step
    // callback fires at the bottom and again at the top, and only the first may change the
    // contents.
    auto bottom = std::make_shared<bool>(false);
    // Two yoyo loops: down to -70 in 0.5, then back up in another 0.5.
    m_BucketTweener = engine::TweenAnchorPosY(m_BucketTrans.get(), -70, 0.5)
                          .SetLoops(2, engine::LoopType::Yoyo)
                          .OnStepComplete([self, bottom] {
                              if (!self || *bottom) return;
                              *bottom = true;
                              // What comes up depends on the flags: with the pineapple in and its
                              // paper not taken, the second paper replaces the fruit; otherwise
                              // the first paper appears, if it has not been taken.
                              if (Flag("SetM4Pineapple") && !Flag("GetM4Paper2")) {
                                  if (self->m_Paper2Image) Extension::Visiable(self->m_Paper2Image.get());
                                  if (self->m_PineappleImage) Extension::InVisiable(self->m_PineappleImage.get());
                              } else if (!Flag("GetM4Paper1") && self->m_Paper1Image) {
                                  Extension::Visiable(self->m_Paper1Image.get());
                              }
                          });
}

void Mission4::Btn_BucketClick() {
    Window_Bag* bag = Bag();
    // A selected pineapple comes first: the tap puts it in and collects no paper.
    if (bag && bag->IsSelect("M4Pineapple")) {
        GameDataManager::SaveOperationData("SetM4Pineapple");
        bag->UseItem(true);
        if (m_PineappleImage) Extension::Show(m_PineappleImage.get());
        return;
    }
    // Alpha 0 means that the bucket has not brought the paper up yet. Give stands last in the
    // condition, so the item is handed over only when the other tests have passed.
    if (Flag("SetM4Pineapple") && !Flag("GetM4Paper2") && m_Paper2Image && m_Paper2Image->color.a != 0 &&
        Give("M4Paper2")) {
        GameDataManager::SaveOperationData("GetM4Paper2");
        Extension::Hide(m_Paper2Image.get());
    }
    // A separate test, not an else: one tap takes both papers when both are showing.
    if (!Flag("GetM4Paper1") && m_Paper1Image && m_Paper1Image->color.a != 0 && Give("M4Paper1")) {
        GameDataManager::SaveOperationData("GetM4Paper1");
        Extension::Hide(m_Paper1Image.get());
    }
}

void Mission4::Btn_StarClick(int index) {
    // The index comes from the caller and must fit both the value array and the list filled from
    // the template, which may be shorter.
    if (index < 0 || index >= kStars || index >= static_cast<int>(m_StarTriggers.size())) return;
    if (Flag("CompleteM4Stars")) return;
    const size_t i = static_cast<size_t>(index);
    engine::Image* star = m_StarTriggers[i].get();
    // Each tap flips the star between 0 and 1; the value changes even when the star's image is
    // missing.
    m_StarValues[i] = m_StarValues[i] == 1 ? 0 : 1;
    if (star) {
        if (m_StarValues[i] == 1)
            Extension::Show(star);
        else
            Extension::Hide(star);
    }
    // The values are joined in index order and compared as a whole. Lighting stars 0 to 6 gives
    // "11111110000" and solves it. With star 7 lit as well the text is "11111111000", which fails
    // until star 7 is tapped off.
    std::string pattern;
    for (int value : m_StarValues) pattern += std::to_string(value);
    if (pattern != "11111110000") return;
    // From here the saved flag makes further star taps return early, and InitOperation rebuilds
    // the solved state from it.
    GameDataManager::SaveOperationData("CompleteM4Stars");
    for (const auto& s : m_StarTriggers)
        if (s) s->raycastTarget = false;
    if (m_EdgeAxeTrigger) Extension::Visiable(m_EdgeAxeTrigger.get(), true);
    if (m_EdgeAxeImage) Extension::Visiable(m_EdgeAxeImage.get());
}

void Mission4::Btn_GetCoin() {
    Window_Bag* bag = Bag();
    if (bag && !bag->HasItem("M4Coin")) Give("M4Coin");
    ShowCoinTray();
}

// The tray shows a token fewer once its coin is out: in the bag or spent in the game box.
void Mission4::ShowCoinTray() {
    Window_Bag* bag = Bag();
    // Both tests are needed: a spent coin is no longer in the bag, and then the flag alone keeps
    // the token off the tray.
    const bool out = (bag && bag->HasItem("M4Coin")) || Flag("M4UseM4Coin");
    if (m_CoinToken) m_CoinToken->SetEnabled(!out);
}

void Mission4::Btn_Next() {
    WindowManager* windows = WindowManager::Instance();
    if (!windows) return;
    // A second tap while the cut-scene runs would start it twice.
    if (windows->HasWindow(WindowName::Window_Anim)) {
        auto* open = windows->GetWindow<Window_Anim>(WindowName::Window_Anim);
        // The window can exist without a cut-scene running, so it has to be active and hold a
        // child to block the tap.
        if (open && open->gameObject()->activeInHierarchy() && open->gameObject()->childCount() > 0) return;
    }
    if (auto* anim = windows->OpenWindow<Window_Anim>(WindowName::Window_Anim)) anim->OpenAnim("Anim2");
}

// Moving and shrinking share duration and easing, so the car seems to roll away in one motion. The
// cobweb starts to fade at 0.8 and is gone at 1.8.
void Mission4::RemoveM4CarBrake() {
    if (m_CarTrans) {
        engine::TweenAnchorPos(m_CarTrans.get(), kCarParked, 1).SetEase(engine::Ease::InQuart);
        engine::TweenScale(m_CarTrans.get(), 0.6f, 1).SetEase(engine::Ease::InQuart);
    }
    if (m_CobNetImage) engine::TweenFade(m_CobNetImage.get(), 0, 1).SetDelay(0.8);
}

void Mission4::SetM4Apple() {
    if (m_FairyImage) Extension::Show(m_FairyImage.get());
    if (m_RainbowImage) engine::TweenFillAmount(m_RainbowImage.get(), 1, 1);
    if (m_KeyImage) {
        Extension::Show(m_KeyImage.get());
        // The delayed call holds its own Ref to the key, not this chapter, and tests it, because
        // the image may be destroyed within the 0.75 wait. Until then the key is visible but takes
        // no touches from here.
        engine::Ref<engine::Image> key = m_KeyImage;
        if (CoroutineManager* host = CoroutineManager::Instance())
            host->DelayStart(0.75f, [key] {
                if (key) key->raycastTarget = true;
            });
    }
    Window_Chat::ChargeStartChat("25", true);
}

// Firing and opening can come in either order. Each action checks the other's flag, so the first
// does nothing here and the second opens the way.
void Mission4::FireM4Balloon() {
    if (Flag("OpenM4Balloon")) OpenWay();
}

void Mission4::OpenM4Balloon() {
    if (Flag("FireM4Balloon")) OpenWay();
}

// Reached from whichever balloon action comes second. The trigger takes touches at once, while the
// cursor is brought in through Show.
void Mission4::OpenWay() {
    if (m_NextTrigger) m_NextTrigger->raycastTarget = true;
    if (m_NextCursor) Extension::Show(m_NextCursor.get());
}
