#pragma once
#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"
#include "game/ui/Depth.h"
#include "game/ui/WindowName.h"

// The base of every screen: created once by the window manager, then opened and closed.
class WindowBase : public engine::Behaviour {
public:
    Depth m_Depth = Depth::Mid;  // set in the layout
    WindowName m_WindowName = WindowName::Window_Start;

    // Once, right after the window is created.
    virtual void Init(WindowName Name);
    // Shows the window in front of its layer (also when it is open already).
    virtual void Open();
    virtual void Close();
    void Btn_CloseWindow();

    static void Reflect(engine::TypeBuilder<WindowBase>& t);
};
