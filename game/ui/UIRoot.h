#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The one canvas with the game's layers and shared overlays.
// Stand-in: only the floating message's entry point, which does nothing yet.
class UIRoot : public engine::Behaviour {
public:
    // Empty until the UI root has been built and initialised.
    static inline engine::Ref<UIRoot> Instance;

    virtual void ShowFloatingText(const std::string& text, bool restart);
};
