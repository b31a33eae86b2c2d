#pragma once
#include <string>

#include "game/ui/WindowBase.h"

// The host of the cut-scenes: each is a template instantiated as a child of the window. The
// window's own clear full-screen image takes the taps meant for what lies beneath.
class Window_Anim : public WindowBase {
public:
    // Instantiates the cut-scene and plays the default clip of every animation in it.
    void OpenAnim(const std::string& AnimName);
    // Destroys every cut-scene it holds.
    void Close() override;

    static void Reflect(engine::TypeBuilder<Window_Anim>&) {}
};
