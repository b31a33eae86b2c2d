/*
 * Declares a window with a static opener and button handlers registered by name.
 */
#pragma once
#include "game/ui/WindowBase.h"

// The links screen.
class Window_Link : public WindowBase {
public:
    static void OpenWindow();
    void Btn_Link();
    void Btn_TapTap() {}
    void Btn_Weibo() {}

    static void Reflect(engine::TypeBuilder<Window_Link>& t);
};
