/*
 * Runs UIRoot::AdaptCanvas on the scaler of its own object, at the start and after each size
 * change, and publishes the results. As these are statics, the instance that adapted last
 * determines them.
 */
#include "game/ui/ScreenAdaptCtrl.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SystemInfo.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/core/Log.h"
#include "game/ui/UIRoot.h"

ENGINE_REGISTER_TYPE(ScreenAdaptCtrl, engine::Behaviour)

void ScreenAdaptCtrl::Start() {
    Adapt();
    m_SizeListener = engine::Screen::AddSizeListener([self = engine::Ref<ScreenAdaptCtrl>(this)] {
        // The captured reference is tested because the component may be gone when the listener
        // fires.
        if (self) self->Adapt();
    });
}

void ScreenAdaptCtrl::OnDestroy() {
    if (m_SizeListener) engine::Screen::RemoveSizeListener(m_SizeListener);
    // Zero means no listener, so a repeated call removes nothing.
    m_SizeListener = 0;
}

void ScreenAdaptCtrl::Adapt() {
    std::string model = engine::SystemInfo::deviceModel();
    // Lower case makes the prefix test below independent of the model name's capitals.
    std::transform(model.begin(), model.end(), model.begin(), [](unsigned char c) { return std::tolower(c); });
    engine::Debug::Log(model);
    if (model.rfind("ipad", 0) == 0) {
        IsPad = true;
        engine::Debug::Log("Screen adapt IPad");
    }
    const int width = engine::Screen::width(), height = engine::Screen::height();
    UIRoot::Adaptation a = UIRoot::AdaptCanvas(GetComponent<engine::CanvasScaler>(), width, height);
    ScreenAspect = a.aspect;
    FullScreenScale = a.scale;
    FullScreenSize = {a.size.x, a.size.y, 0};
    // Without an orientation sensor a screen taller than wide counts as portrait.
    const bool portrait = height > width;
    const float longOverShort = portrait ? static_cast<float>(height) / static_cast<float>(std::max(width, 1))
                                         : static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    // A 2048x1536 screen gives 1.33 and counts as a pad; 1136x640 gives 1.775 and does not.
    IsPad = longOverShort <= 1.7f;
    Log::i(std::string("适配 is ipad ") + (IsPad ? "True" : "False"));
}
