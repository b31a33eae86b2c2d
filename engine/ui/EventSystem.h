#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Player.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Routes each frame's pointer input to the canvas: a press goes to the top-most graphic that takes
// touches (drawn last), then up its parents to the first press handler. The object that took the
// press gets its release, and the drag it began, wherever the pointer goes; a tap needs the
// release over the same object and no drag handed to another object.
class EventSystem : public Behaviour {
public:
    // The first enabled event system.
    static EventSystem* current();

    float pixelDragThreshold = 10;

    void RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) const;
    bool IsPointerOverGameObject(int pointerId = 0) const;
    // The object holding the press of this pointer, if one is down.
    GameObject* pressedObject(int pointerId = 0) const;

    // Runs in the frame's event phase.
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
    };
    RaycastResult TopHit(Vector2 screen) const;
    void Press(Pointer& p);
    void Move(Pointer& p, Vector2 position);
    void Release(Pointer& p);

    std::map<int, Pointer> m_pointers;
    Player::HookId m_hook = 0;
    bool m_processing = false;
};

}  // namespace engine
