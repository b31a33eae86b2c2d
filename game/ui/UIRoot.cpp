/*
 * Adapts the canvas to the screen and drives the shared overlays. Init has to come first: it
 * computes the adaptation, then builds paused tweens that the show and hide methods restart,
 * rewind or play in either direction. The loading fade and the black fade write the alpha of the
 * same cover image, so the black methods finish the loading fade before they start. Layers
 * registered for full-screen fitting are kept in two lists and refitted whenever the screen size
 * changes.
 */
#include "game/ui/UIRoot.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "foundation/core/CoroutineManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SoundManager.h"
#include "game/missions/MissionManager.h"

ENGINE_REGISTER_TYPE(UIRoot, engine::Behaviour)

void UIRoot::Reflect(engine::TypeBuilder<UIRoot>& t) {
    t.Field("m_LoadingBg", &UIRoot::m_LoadingBg)
        .Field("m_LoadingSign", &UIRoot::m_LoadingSign)
        .Field("m_FloatingBg", &UIRoot::m_FloatingBg)
        .Field("m_FloatingText", &UIRoot::m_FloatingText)
        .Field("m_TopMaskBg", &UIRoot::m_TopMaskBg)
        .Field("m_TopText", &UIRoot::m_TopText)
        .Field("m_MissionPanel", &UIRoot::m_MissionPanel)
        .Field("m_WindowPanels", &UIRoot::m_WindowPanels)
        .Field("m_GraphicRaycast", &UIRoot::m_GraphicRaycast)
        .Field("m_PopCloseMask", &UIRoot::m_PopCloseMask)
        .Field("m_PopFg", &UIRoot::m_PopFg)
        .Field("m_PopPanel", &UIRoot::m_PopPanel)
        .Field("m_PopScaleTrans", &UIRoot::m_PopScaleTrans)
        .Method("Btn_ClosePop", &UIRoot::Btn_ClosePop);
}

namespace {

void SetAlpha(engine::Graphic* g, float a) {
    if (g) g->color.a = a;
}

// The tween is tied to owner, while g is merely what it paints. The setter uses g unchecked, so g
// must be non-null and outlive the tween.
engine::Tween AlphaTween(engine::Object* owner, engine::Graphic* g, float from, float to, double seconds) {
    return engine::Tweens::FromTo<float>(owner, [g](float a) { g->color.a = a; }, from, to, seconds);
}

// The kept form: played again and again, never started on its own.
engine::Tween& Kept(engine::Tween& t) { return t.SetAutoKill(false).Pause(); }

// The references are taken by value and tested after the wait, since either element may be
// destroyed within the three seconds.
engine::Routine HideTopLater(engine::Ref<engine::Image> bg, engine::Ref<engine::Text> text) {
    co_await engine::Seconds{3.0};
    if (bg) bg->SetEnabled(false);
    if (text) text->SetEnabled(false);
}

}  // namespace

// Matches the canvas to the reference width on narrower screens and to its height on the others.
// With the 1136x640 reference, a 1024x768 screen has aspect 1.33: match is 0, the canvas becomes
// 1136x852, cover is 1136x852 and coverScale 1.33. A null scaler is allowed; the default reference
// is then used and no match is set.
UIRoot::Adaptation UIRoot::AdaptCanvas(engine::CanvasScaler* scaler, int width, int height) {
    Adaptation a;
    engine::Vector2 reference = scaler ? scaler->referenceResolution : engine::Vector2{1136, 640};
    // A zero height gives aspect 0, which selects the width match and leaves the canvas at the
    // reference size below.
    a.aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.f;
    if (reference.x / reference.y > a.aspect) {
        a.match = 0;
        a.scale = {1, 1, 1};
        a.size = reference;
    } else {
        a.match = 1;
        // Here c is the screen's width relative to a 1136:640 picture of the same height. A
        // 1280x640 screen gives c = 1.127 and a size of 1280x721, which fills the width and
        // overhangs vertically.
        float c = static_cast<float>(width) / (static_cast<float>(height) / 640.f * 1136.f);
        a.scale = {c, c, 1};
        a.size = {1136.f * c, 640.f * c};
    }
    // The canvas in reference units: the matched side is the reference's, the other follows the screen.
    engine::Vector2 canvas = reference;
    if (a.aspect > 0) {
        if (a.match == 0)
            canvas.y = reference.x / a.aspect;
        else
            canvas.x = reference.y * a.aspect;
    }
    a.cover = {std::max(a.size.x, canvas.x), std::max(a.size.y, canvas.y)};
    // The larger ratio wins, so a 1136x640 picture scaled evenly covers both sides without
    // distortion.
    a.coverScale = std::max(a.cover.x / 1136.f, a.cover.y / 640.f);
    if (scaler) scaler->SetMatchWidthOrHeight(a.match);
    return a;
}

void UIRoot::Adapt() {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    m_Adaptation = AdaptCanvas(GetComponent<engine::CanvasScaler>(), width, height);
    m_ScreenAspect = m_Adaptation.aspect;
    m_FullScreenScale = m_Adaptation.scale;
    m_FullScreenSize = m_Adaptation.size;
    engine::Debug::Log("屏幕宽度:" + std::to_string(width));
    engine::Debug::Log("屏幕高度:" + std::to_string(height));
    engine::Debug::Log(fmt::format("屏幕宽高比:{}", m_Adaptation.aspect));
    // Comes last because it reads the new m_Adaptation.
    FitLayers();
}

void UIRoot::FitLayers() {
    // Destroyed layers are dropped first, since the loops below use the references without a test.
    std::erase_if(m_SizedLayers, [](const auto& layer) { return !layer; });
    std::erase_if(m_ScaledLayers, [](const auto& layer) { return !layer; });
    for (const auto& layer : m_SizedLayers) layer->SetSizeDelta(m_Adaptation.cover);
    const float s = m_Adaptation.coverScale;
    for (const auto& picture : m_ScaledLayers) picture->SetLocalScale({s, s, 1});
}

// Fits the layer at once with the latest cover and remembers it for later size changes, so Adapt
// must have run before.
void UIRoot::FitFullScreen(engine::RectTransform* layer) {
    if (!layer) return;
    m_SizedLayers.emplace_back(layer);
    layer->SetSizeDelta(m_Adaptation.cover);
}

void UIRoot::ScaleFullScreen(engine::RectTransform* picture) {
    if (!picture) return;
    m_ScaledLayers.emplace_back(picture);
    picture->SetLocalScale({m_Adaptation.coverScale, m_Adaptation.coverScale, 1});
}

void UIRoot::Init() {
    *Instance = this;
    m_Canvas = GetComponent<engine::Canvas>();
    m_FloatingTrans = m_FloatingBg ? m_FloatingBg->rectTransform() : nullptr;
    m_PopFgTrans = m_PopFg ? m_PopFg->rectTransform() : nullptr;
    m_PopCutOutMask = m_PopPanel ? m_PopPanel->gameObject()->GetComponent<engine::Mask>() : nullptr;

    // Has to precede the FitFullScreen calls below, which read the cover computed here.
    Adapt();
    // A new screen size is a new screen: the adaptation runs again, as at a start on that screen.
    if (m_SizeListener) engine::Screen::RemoveSizeListener(m_SizeListener);
    m_SizeListener = engine::Screen::AddSizeListener([self = engine::Ref<UIRoot>(this)] {
        if (self) self->Adapt();
    });

    // The tweens belong to the root, not to the images: a caller completing an image's own tweens
    // must not move these kept ones.
    if (engine::Image* sign = m_LoadingSign.get()) {
        engine::Transform* t = sign->rectTransform();
        engine::Ref<engine::Image> signRef(sign);
        // One turn takes two seconds. The play, pause and complete callbacks switch the sign on
        // and off, so ShowLoading and CloseLoading need to touch the tween alone.
        m_LoadingSignTween = engine::Tweens::FromTo<float>(this, [t](float z) { t->SetLocalRotationZ(z); }, 0.f,
                                                           -360.f, 2.0);
        m_LoadingSignTween.SetEase(engine::Ease::Linear)
            .OnPlay([signRef] { if (signRef) signRef->gameObject()->SetActive(true); })
            .OnPause([signRef] { if (signRef) signRef->gameObject()->SetActive(false); })
            .OnComplete([signRef] { if (signRef) signRef->gameObject()->SetActive(false); });
        Kept(m_LoadingSignTween);
    }
    if (m_FloatingTrans && m_FloatingText) {
        engine::RectTransform* panel = m_FloatingTrans.get();
        // The layout position is the starting point, so every restart begins from there; y runs to
        // 200 while x stays.
        engine::Vector2 rest = panel->anchoredPosition();
        auto seq = engine::Sequence::Create();
        seq.Append(engine::Tweens::FromTo<float>(
            this, [panel, rest](float y) { panel->SetAnchoredPosition({rest.x, y}); }, rest.y, 200.f, 3.0));
        // Joined, so panel and text fade out during the same three seconds as the rise.
        seq.Join(AlphaTween(this, m_FloatingBg.get(), 1, 0, 3.0));
        seq.Join(AlphaTween(this, m_FloatingText.get(), 1, 0, 3.0));
        seq.SetTarget(this);
        m_FloatingTween = seq;
        Kept(m_FloatingTween);
    }
    if (engine::Image* cover = m_LoadingBg.get()) {
        m_CloseLoadingTween = AlphaTween(this, cover, 1, 0, 2.0);
        Kept(m_CloseLoadingTween);
        // Time 0 is black and time 1 s is clear: HideBlack plays this forward, ShowBlack
        // backwards.
        m_BlackTween = AlphaTween(this, cover, 1, 0, 1.0);
        // Parking it at its end leaves the cover clear and gives the first ShowBlack a full second
        // to play back.
        Kept(m_BlackTween).Complete();
        cover->SetEnabled(true);
        FitFullScreen(cover->rectTransform());
    }
    if (m_PopScaleTrans) {
        engine::RectTransform* t = m_PopScaleTrans.get();
        // Starts from the scale set in the layout. OutBack overshoots 1 briefly before settling on
        // it.
        m_PopScaleTween = engine::Tweens::FromTo<engine::Vector3>(this, [t](engine::Vector3 s) { t->SetLocalScale(s); },
                                                                  t->localScale(), engine::Vector3{1, 1, 1}, 0.3);
        m_PopScaleTween.SetEase(engine::Ease::OutBack);
        Kept(m_PopScaleTween);
        // The token guards against adding the pair twice when Init runs again; OnDestroy removes
        // it.
        if (!m_PopHitPose) {
            engine::Ref<UIRoot> self(this);
            m_PopHitPose = engine::HitPose::Add([self] { return self && self->EnterPopRest(); },
                                                [self] { if (self) self->LeavePopRest(); });
        }
    }
    if (m_PopCloseMask) FitFullScreen(m_PopCloseMask->rectTransform());
}

void UIRoot::OnDestroy() {
    if (m_SizeListener) engine::Screen::RemoveSizeListener(m_SizeListener);
    m_SizeListener = 0;
    if (m_PopHitPose) engine::HitPose::Remove(m_PopHitPose);
    m_PopHitPose = 0;
    // Another root may have taken the slot meanwhile, and its entry must survive.
    if (Instance->get() == this) Instance->reset();
}

void UIRoot::ShowLoading(bool) {
    if (!m_LoadingBg) return;
    m_LoadingBg->color = engine::Color{0, 0, 0, 1};
    m_LoadingBg->raycastTarget = true;
    m_LoadingSignTween.Restart();
}

void UIRoot::CloseLoading(bool Fade) {
    if (!m_LoadingBg) return;
    // Pausing also hides the sign, through the callback set in Init.
    m_LoadingSignTween.Pause();
    // Touches pass through at once, even while the cover is still fading for two seconds.
    m_LoadingBg->raycastTarget = false;
    if (Fade)
        m_CloseLoadingTween.Restart();
    else
        m_LoadingBg->color = engine::Color{0, 0, 0, 0};
}

void UIRoot::ShowBlack(bool RightNow, std::function<void()> callback) {
    if (!m_LoadingBg) return;
    m_LoadingBg->color = engine::Color{0, 0, 0, 0};
    // An unfinished loading fade would go on writing the cover's alpha against the black fade.
    m_CloseLoadingTween.Complete();
    m_LoadingBg->raycastTarget = true;
    if (RightNow) {
        m_LoadingBg->color = engine::Color{0, 0, 0, 1};
        if (callback) callback();
        return;
    }
    // The tween runs backwards here, so reaching black is its rewind, not its completion. If
    // HideBlack had played 0.4 s, the way back takes 0.4 s.
    m_BlackTween.OnRewind(callback);
    // Already black: the fade has nowhere to go, so the cover is set and the callback runs at once.
    if (m_BlackTween.Elapsed() <= 0) SetAlpha(m_LoadingBg.get(), 1);
    m_BlackTween.PlayBackwards();
}

void UIRoot::HideBlack(bool RightNow, std::function<void()> callback) {
    if (!m_LoadingBg) return;
    m_CloseLoadingTween.Complete();
    // Input is released when the fade starts, whereas the callback waits until the cover is clear.
    m_LoadingBg->raycastTarget = false;
    if (RightNow) {
        m_LoadingBg->color = engine::Color{0, 0, 0, 0};
        if (callback) callback();
        return;
    }
    m_BlackTween.OnComplete(callback);
    m_BlackTween.PlayForward();
}

void UIRoot::ShowPops(bool MaskEnable, engine::Vector2 size) {
    if (!m_PopCloseMask) return;
    engine::GameObject* backdrop = m_PopCloseMask->gameObject();
    // Tested before the backdrop is activated: the first pop-up scales in, and another one shown
    // over an open backdrop does not replay it.
    if (!backdrop->activeSelf()) m_PopScaleTween.Restart();
    backdrop->SetActive(true);
    if (m_PopCutOutMask) m_PopCutOutMask->SetEnabled(MaskEnable);
    if (m_PopFg) m_PopFg->SetEnabled(MaskEnable);
    if (MaskEnable) {
        if (m_PopPanel) m_PopPanel->SetSizeDelta(size);
        // The frame is larger than the panel: a 600x400 panel gets a 695x499 frame. With the mask
        // off, size is ignored and both keep their earlier sizes.
        if (m_PopFgTrans) m_PopFgTrans->SetSizeDelta({size.x + 95, size.y + 99});
    }
}

void UIRoot::HidePops() {
    if (m_PopCloseMask) m_PopCloseMask->gameObject()->SetActive(false);
    // Puts the layer back at its starting scale, ready for the next opening.
    m_PopScaleTween.Rewind();
}

bool UIRoot::PopOpening() const { return m_PopScaleTween.IsPlaying() && !m_PopScaleTween.IsBackwards(); }

// Switches the layer to its final scale for a hit test, and LeavePopRest restores the animated
// one. It returns true just when it changed the scale; a layer that is missing, not opening or
// already at 1 is left alone.
bool UIRoot::EnterPopRest() {
    engine::RectTransform* t = m_PopScaleTrans.get();
    const engine::Vector3 rest{1, 1, 1};
    if (!t || !PopOpening() || t->localScale() == rest) return false;
    m_PopScaleBeforeRest = t->localScale();
    t->SetLocalScale(rest);
    return true;
}

void UIRoot::LeavePopRest() {
    engine::RectTransform* t = m_PopScaleTrans.get();
    // A tap that closed the layer meanwhile has set its own scale.
    if (t && t->localScale() == engine::Vector3{1, 1, 1} && PopOpening()) t->SetLocalScale(m_PopScaleBeforeRest);
}

void UIRoot::Btn_ClosePop() {
    if (PopOpening()) return;  // a tap meant for the pop-up that is still scaling in
    SoundManager::PlayButton();
    // The mission manager decides what is closed; the layer is not hidden here directly.
    if (MissionManager* missions = MissionManager::Instance()) missions->ClosePop();
}

void UIRoot::ShowFloatingText(const std::string& text, bool restart) {
    if (!m_FloatingText || !m_FloatingTrans) return;
    m_FloatingText->text = text;
    // Measured after the text is assigned, because the preferred size depends on it: a 300x40 text
    // gets a 350x90 panel.
    m_FloatingTrans->SetSizeDelta({m_FloatingText->preferredWidth() + 50, m_FloatingText->preferredHeight() + 50});
    // Without restart the text changes but the animation stays where it is, so a message that has
    // already faded out remains invisible.
    if (restart) m_FloatingTween.Restart();
}

void UIRoot::ShowTop(const std::string& ID) {
    if (!m_TopText || !m_TopMaskBg) return;
    m_TopText->text = LanguageManager::Instance()->GetText(ID);
    m_TopText->SetEnabled(true);
    m_TopMaskBg->SetEnabled(true);
    // The strip is already showing at this point; the host runs the routine that hides it after
    // three seconds.
    if (CoroutineManager* host = CoroutineManager::Instance())
        host->AddCoroutine("FloatingText", HideTopLater(m_TopMaskBg, m_TopText));
}
