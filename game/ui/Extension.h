#pragma once
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/TextID.h"

// Fades, instant alpha changes and language texts on UI elements.
class Extension {
public:
    // Completes the element's running tweens, then fades its alpha to 1 (Show) or 0 (Hide) in 1 s.
    static engine::Tween Show(engine::Graphic* graphic);
    static engine::Tween Hide(engine::Graphic* graphic);
    // The same, after setting whether the image takes touches.
    static engine::Tween Show(engine::Image* image, bool RaycastTarget);
    static engine::Tween Hide(engine::Image* image, bool RaycastTarget);
    // Completes the element's running tweens, then sets the alpha at once.
    static void Visiable(engine::Graphic* graphic);
    static void InVisiable(engine::Graphic* graphic);
    static void Visiable(engine::Image* image, bool RaycastTarget);
    static void InVisiable(engine::Image* image, bool RaycastTarget);
    // The language text of the id.
    static void SetText(engine::Text* text, TextID TextId);
    static void SetText(engine::Text* text, const std::string& TextId);
};
