#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/PerRun.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HitPose.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The one canvas with the chapter layer, the window layers, the pop-up layer and the shared
// overlays (loading cover, black fade, floating message, top hint strip).
class UIRoot : public engine::Behaviour {
public:
    // Empty until the UI root has been built and initialised.
    static inline engine::PerRun<engine::Ref<UIRoot>> Instance;

    // Set in the layout.
    engine::Ref<engine::Image> m_LoadingBg;
    engine::Ref<engine::Image> m_LoadingSign;
    engine::Ref<engine::Image> m_FloatingBg;
    engine::Ref<engine::Text> m_FloatingText;
    engine::Ref<engine::Image> m_TopMaskBg;
    engine::Ref<engine::Text> m_TopText;
    engine::Ref<engine::RectTransform> m_MissionPanel;
    std::vector<engine::Ref<engine::RectTransform>> m_WindowPanels;  // by Depth
    engine::Ref<engine::GraphicRaycaster> m_GraphicRaycast;
    engine::Ref<engine::Image> m_PopCloseMask;
    engine::Ref<engine::Image> m_PopFg;
    engine::Ref<engine::RectTransform> m_PopPanel;
    engine::Ref<engine::RectTransform> m_PopScaleTrans;

    // Set by Init.
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::RectTransform> m_FloatingTrans;
    engine::Ref<engine::RectTransform> m_PopFgTrans;
    engine::Ref<engine::Mask> m_PopCutOutMask;
    float m_ScreenAspect = 0;
    engine::Vector3 m_FullScreenScale{1, 1, 1};
    engine::Vector2 m_FullScreenSize{1136, 640};

    void Init();

    void ShowLoading(bool ShowLoadIcon);
    void CloseLoading(bool Fade);
    void ShowBlack(bool RightNow, std::function<void()> callback = nullptr);
    void HideBlack(bool RightNow, std::function<void()> callback = nullptr);
    void ShowPops(bool MaskEnable, engine::Vector2 size);
    void HidePops();
    // The backdrop's tap: closes the top pop-up, except while the layer is still scaling in.
    void Btn_ClosePop();
    // The pop-up layer is scaling in; taps meanwhile are aimed at its resting layout.
    bool PopOpening() const;
    virtual void ShowFloatingText(const std::string& text, bool restart);
    void ShowTop(const std::string& ID);

    // The canvas adaptation to the screen's aspect, on the given scaler; shared with ScreenAdaptCtrl.
    struct Adaptation {
        float aspect = 0;
        float match = 0;
        engine::Vector3 scale{1, 1, 1};
        engine::Vector2 size;
        // What covers the whole canvas: `size`, grown to the canvas where the screen is narrower
        // (taller) than the reference, where `size` alone leaves strips above and below.
        engine::Vector2 cover;
        float coverScale = 1;
    };
    static Adaptation AdaptCanvas(engine::CanvasScaler* scaler, int width, int height);

    // Full-screen layers follow the screen's shape: sized (or, for pictures, scaled) to cover it
    // now and again after every change of the screen's size.
    void FitFullScreen(engine::RectTransform* layer);
    void ScaleFullScreen(engine::RectTransform* picture);
    engine::Vector2 FullScreenCover() const { return m_Adaptation.cover; }

    // The kept overlay tweens, for those that watch them.
    const engine::Tween& LoadingSignTween() const { return m_LoadingSignTween; }
    const engine::Tween& BlackTween() const { return m_BlackTween; }
    const engine::Tween& PopScaleTween() const { return m_PopScaleTween; }

    static void Reflect(engine::TypeBuilder<UIRoot>& t);

private:
    void OnDestroy() override;
    // The canvas adaptation for the screen's current size, and the full-screen layers after it.
    void Adapt();
    void FitLayers();

    Adaptation m_Adaptation;
    int m_SizeListener = 0;
    std::vector<engine::Ref<engine::RectTransform>> m_SizedLayers;
    std::vector<engine::Ref<engine::RectTransform>> m_ScaledLayers;
    bool EnterPopRest();
    void LeavePopRest();

    engine::Tween m_LoadingSignTween;
    engine::Tween m_FloatingTween;
    engine::Tween m_CloseLoadingTween;
    engine::Tween m_BlackTween;
    engine::Tween m_PopScaleTween;
    engine::HitPose::Token m_PopHitPose = 0;
    engine::Vector3 m_PopScaleBeforeRest{1, 1, 1};
};
