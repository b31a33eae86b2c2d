#pragma once
#include "game/ui/WindowBase.h"

// The in-chapter HUD.
// Stand-in: no buttons or texts yet.
class Window_Common : public WindowBase {
public:
    // Sets the HUD's texts again after a language change.
    void RefreshLanguageText() {}

    static void Reflect(engine::TypeBuilder<Window_Common>&) {}
};
