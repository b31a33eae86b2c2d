#pragma once
#include <vector>

#include "engine/core/ChangeMarks.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int depth = 0;  // draw index over all canvases: higher is nearer the top
    Vector2 screenPosition;
};

// Lets the touches reach the graphics of the canvas on its object.
class GraphicRaycaster : public Behaviour {
public:
    GraphicRaycaster() { m_uiKind = ui_kind::kRaycaster; m_frameCalls = false; }

    // Graphics of this raycaster's canvas under the screen point, top-most first.
    void Raycast(Vector2 screen, std::vector<RaycastResult>& results) const;

    // Every raycastable graphic under the point over all canvases, top-most first.
    static void RaycastAll(Vector2 screen, std::vector<RaycastResult>& results);
};

}  // namespace engine
