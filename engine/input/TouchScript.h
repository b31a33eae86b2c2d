#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Scripted touches addressed by object path, for tests and walkthroughs. They go into the same
// input queue as the window's, so they take the real raycast and event path; the caller steps frames.
class TouchScript {
public:
    // "Root/Child/Grandchild" over the loaded scenes' roots, inactive objects included.
    static GameObject* FindPath(std::string_view path);
    // The centre of the object's box on screen, in the hit pose (where a tap there lands); false
    // when it has no box.
    static bool ScreenPointOf(const GameObject* object, Vector2& screen);
    // The object that a press at the point would reach first (the top graphic that takes
    // touches), after bringing layout up to date.
    static GameObject* TopObjectAt(Vector2 screen);
    // True when a press at the object's centre would reach the object or one of its descendants;
    // why not, in reason.
    static bool CanReach(const GameObject* object, Vector2& screen, std::string& reason);
};

}  // namespace engine
