/*
 * Animates a chapter's scenery and answers its named actions. Init builds the endless biscuit and
 * windmill tweens paused, and saved flags decide when they run: the biscuits start from Init or
 * from SetM2Button, the windmill from a check in Update. The other actions are short one-off
 * animations that do nothing when their image or transform is not set. Init also opens the
 * chapter's cut-scene until its chat has been marked as watched.
 */
#include "game/missions/Mission2.h"

#include "engine/core/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/ui/Extension.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Anim.h"
#include "services/analytics/GameAnalysis.h"

ENGINE_REGISTER_TYPE(Mission2, MissionBase)

void Mission2::Reflect(engine::TypeBuilder<Mission2>& t) {
    t.Field("m_KnifeImage", &Mission2::m_KnifeImage)
        .Field("m_RopeDown", &Mission2::m_RopeDown)
        .Field("m_DropTrigger", &Mission2::m_DropTrigger)
        .Field("m_BucketTrans", &Mission2::m_BucketTrans)
        .Field("m_BirdTrans", &Mission2::m_BirdTrans)
        .Field("m_WindowMillTrans", &Mission2::m_WindowMillTrans)
        .Field("m_BiscuitTrans", &Mission2::m_BiscuitTrans)
        .Method("PreCutM2Rope", &Mission2::PreCutM2Rope)
        .Method("PreDropM2Bucket", &Mission2::PreDropM2Bucket)
        .Method("SetM2Lollipop", &Mission2::SetM2Lollipop)
        .Method("SetM2BirdFood", &Mission2::SetM2BirdFood)
        .Method("SetM2Button", &Mission2::SetM2Button)
        .Method("Btn_Next", &Mission2::Btn_Next);
}

namespace {
bool Flag(const char* key) { return GameDataManager::GetOpreationData(key); }

// An endless linear turn by a full circle, built paused and kept when done.
engine::Tween FullTurn(engine::RectTransform* rt, double seconds) {
    // FastBeyond360 makes the tween travel the full -360 degrees, where a shortest-path turn from
    // 0 would not move at all. Restart then jumps from -360 to 0, which look the same, so the loop
    // shows no seam.
    return engine::TweenRotateZ(rt, -360, seconds, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetAutoKill(false)
        .Pause();
}
}  // namespace

void Mission2::Init(MissionName Name) {
    MissionBase::Init(Name);
    // Drops the handles of an earlier Init, so that PlayBiscuits reaches only the tweens built
    // below.
    m_BiscuitTweeners.clear();
    for (size_t i = 0; i < m_BiscuitTrans.size(); ++i) {
        engine::RectTransform* biscuit = m_BiscuitTrans[i].get();
        if (!biscuit) continue;
        // The delay is the index in seconds: biscuit 0 leaves at once and biscuit 3 after 3 s,
        // which spaces them out on the 10 s run to x 413. An empty slot is skipped but its second
        // still passes, leaving a gap.
        m_BiscuitTweeners.push_back(engine::TweenAnchorPosX(biscuit, 413, 10)
                                        .SetDelay(static_cast<double>(i))
                                        .SetEase(engine::Ease::Linear)
                                        .SetLoops(-1, engine::LoopType::Restart)
                                        .SetAutoKill(false)
                                        .Pause());
        // A random duration per biscuit keeps them from turning in step.
        m_BiscuitTweeners.push_back(FullTurn(biscuit, engine::Random::Range(2, 4)));
    }
    // Must follow the loop above: the tweens are built paused, and before it the list is empty.
    if (Flag("SetM2Button")) PlayBiscuits();
    if (m_WindowMillTrans) m_WindowMillTweener = FullTurn(m_WindowMillTrans.get(), 3);
    // The cut-scene opens again on each Init until this flag is saved, so leaving halfway does not
    // lose it.
    if (!Flag("WatchChat4"))
        if (auto* anim = WindowManager::Instance()->OpenWindow<Window_Anim>(WindowName::Window_Anim))
            anim->OpenAnim("Anim1");
}

void Mission2::Open() {
    MissionBase::Open();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SoundName::bgm2);
    GameAnalysis::SetUserLevel(4);
}

void Mission2::Update() {
    // Polling covers both a flag set during play and one loaded from a save; the IsPlaying test
    // keeps a turning mill from being started again each frame.
    if (Flag("OpenM2WindMill") && !m_WindowMillTweener.IsPlaying()) m_WindowMillTweener.PlayForward();
}

void Mission2::PlayBiscuits() {
    for (engine::Tween& tween : m_BiscuitTweeners) tween.Play();
}

void Mission2::PreCutM2Rope() {
    engine::Image* knife = m_KnifeImage.get();
    if (!knife) return;
    Extension::Visiable(knife);
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Append(engine::TweenAnchorPosX(knife->rectTransform(), 402, 0.5));
    sequence.Append(engine::TweenFade(knife, 0, 1));
}

void Mission2::PreDropM2Bucket() {
    // Touches go off before the animation starts, so a second tap cannot set off another drop.
    if (m_DropTrigger) m_DropTrigger->raycastTarget = false;
    // Two Yoyo loops of 1 s: the size goes to 87 by 250 in the first and back to where it began in
    // the second.
    if (m_BucketTrans)
        engine::TweenSizeDelta(m_BucketTrans.get(), {87, 250}, 1).SetLoops(2, engine::LoopType::Yoyo);
}

void Mission2::SetM2Lollipop() {
    engine::Image* rope = m_RopeDown.get();
    if (!rope) return;
    // Emptied at once, so the rope stays hidden during the 1 s delay and then unrolls from
    // nothing.
    rope->fillAmount = 0;
    engine::TweenFillAmount(rope, 1, 1).SetDelay(1);
}

void Mission2::SetM2BirdFood() {
    engine::RectTransform* bird = m_BirdTrans.get();
    if (!bird) return;
    // The bird is put at its starting point straight away, waits there for 1 s and then flies in
    // within 0.5 s.
    bird->SetAnchoredPosition({440, 283.5f});
    engine::TweenAnchorPos(bird, {157, 21.5f}, 0.5).SetDelay(1);
}

void Mission2::SetM2Button() { PlayBiscuits(); }

void Mission2::Btn_Next() {
    if (GameManager* game = GameManager::Instance()) game->GoTo(2, true);
}
