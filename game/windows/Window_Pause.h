#pragma once
#include "engine/ui/RectTransform.h"
#include "game/ui/WindowBase.h"

// The pause screen: stops game time while open.
class Window_Pause : public WindowBase {
public:
    engine::Ref<engine::RectTransform> m_BgTrans;
    bool IsOpen = false;

    void Init(WindowName Name) override;
    void Open() override;
    void Close() override;

    static void Reflect(engine::TypeBuilder<Window_Pause>& t);
};
