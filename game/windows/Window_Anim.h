#pragma once
#include <string>

#include "game/ui/WindowBase.h"

// The host of the cut-scenes: each is a template instantiated as a child of the window.
class Window_Anim : public WindowBase {
public:
    void OpenAnim(const std::string& AnimName);
    // Destroys every cut-scene it holds.
    void Close() override;

    static void Reflect(engine::TypeBuilder<Window_Anim>&) {}
};
