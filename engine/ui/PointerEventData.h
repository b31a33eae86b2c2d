#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

// One pointer's press as the event system routes it. Positions are screen pixels (origin bottom-left).
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;  // the top graphic under the pointer now
    RaycastResult pointerPressRaycast;    // ... when it was pressed
    Ref<GameObject> pointerPress;     // the object that took the press (its release and tap go there)
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerDrag;      // the object that takes the drag begun by this press
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool used = false;

    void Use() { used = true; }
};

}  // namespace engine
