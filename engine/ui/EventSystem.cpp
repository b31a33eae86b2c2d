/*
 * Turns the frame's pointer input into handler calls on UI objects. Process, run from a player
 * hook, hands each event to Press, Move or Release, which share one Pointer record per pointer id;
 * that record carries the press target, drag target and flags from one event to the next, across
 * frames. Each of these steps raycasts through TopHit, so layout has to be up to date before the
 * first event. Only the front of the enabled list acts; the others stay registered and the next
 * one takes over when it is disabled.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/PerRun.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/HitPose.h"

namespace engine {

namespace {
struct State {
    std::vector<EventSystem*> enabled;
};
State& S() {
    static PerRun<State> s;
    return *s;
}
}  // namespace

EventSystem* EventSystem::current() { return S().enabled.empty() ? nullptr : S().enabled.front(); }

void EventSystem::OnEnable() {
    S().enabled.push_back(this);
    // The hook captures a Ref instead of this, so a call that outlives the component finds null.
    // The test against current() keeps two enabled systems from handling the same input twice.
    Ref<EventSystem> self(this);
    m_hook = Player::Current()->AddHook(FramePhase::EventSystem, hook_order::kDefault, [self] {
        if (EventSystem* es = self.get(); es && es == EventSystem::current()) es->Process();
    });
}

void EventSystem::OnDisable() {
    auto& list = S().enabled;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (Player* p = Player::Current(); p && m_hook) p->RemoveHook(m_hook);
    m_hook = 0;
    // Process holds a reference into m_pointers while a handler may disable this system, so
    // clearing here would leave that reference dangling.
    if (!m_processing) m_pointers.clear();  // else Process drops them when it returns
}

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) const {
    GraphicRaycaster::RaycastAll(screen, results);
}

RaycastResult EventSystem::TopHit(Vector2 screen) const {
    std::vector<RaycastResult> hits;
    RaycastAll(screen, hits);
    // A miss has null refs and depth -1 but still carries the screen point, so callers can read
    // gameObject without a check.
    return hits.empty() ? RaycastResult{{}, {}, -1, screen} : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    // Answers from the raycast stored at the pointer's last event, which stays after a release; an
    // id not seen yet gives false.
    return it != m_pointers.end() && it->second.data.pointerCurrentRaycast.gameObject;
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    // Also null while the pointer is down but no handler took the press, or once a drag on another
    // object ended it.
    return it != m_pointers.end() && it->second.pressed ? it->second.data.pointerPress.get() : nullptr;
}

void EventSystem::Process() {
    const auto& events = Input::pointerEvents();
    if (Input::gamePointersBlocked()) {
        // Presses under the overlay end without a release: nothing beneath acts on them.
        if (!m_processing) m_pointers.clear();
        return;
    }
    if (events.empty()) return;
    // Entered after the early returns, so frames without input move nothing; it lasts until
    // Process returns, so the whole batch is hit-tested at rest.
    HitPose::Scope pose;
    // The scope updates canvases only when a pose moved something; this call covers the other
    // changes.
    Canvas::UpdateDirtyCanvases();
    auto copy = events;  // handlers may push more input; that belongs to the next frame
    m_processing = true;
    for (const PointerInput& e : copy) {
        // A handler may have disabled this system, in which case the remaining events are dropped.
        if (!isActiveAndEnabled()) break;
        Pointer& p = m_pointers[e.pointerId];
        p.data.pointerId = e.pointerId;
        switch (e.phase) {
            case PointerPhase::Down:
                // A second Down without an Up first finishes the earlier press, while the old
                // position is still in place for its raycast.
                if (p.pressed) Release(p);
                p.data.position = e.position;
                p.data.delta = {};
                Press(p);
                break;
            case PointerPhase::Move: Move(p, e.position); break;
            case PointerPhase::Up:
                // A release at a new place counts as a move first, so a drag gets its last stretch
                // and Release raycasts at the final position.
                if (e.position != p.data.position) Move(p, e.position);
                if (p.pressed) Release(p);
                break;
        }
    }
    m_processing = false;
    if (!isActiveAndEnabled()) m_pointers.clear();
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& d = p.data;
    RaycastResult hit = TopHit(d.position);
    d.pointerCurrentRaycast = hit;
    d.pointerPressRaycast = hit;
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    // Reset before any handler runs: OnInitializePotentialDrag can turn it off to have the drag
    // begin at the first move, whatever the distance.
    d.useDragThreshold = true;
    d.dragging = false;
    d.used = false;
    p.pressed = true;
    GameObject* target = hit.gameObject.get();
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        target, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Something that only takes taps still owns the press.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    d.pointerPress = pressed;
    d.rawPointerPress = target;
    // Looked up after the press handlers have run, so objects they deactivated are passed over.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
    if (GameObject* drag = d.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(Pointer& p, Vector2 position) {
    PointerEventData& d = p.data;
    // Taken before the position is overwritten, so it spans just this event.
    d.delta = position - d.position;
    d.position = position;
    d.pointerCurrentRaycast = TopHit(position);
    if (!p.pressed || !d.pointerDrag) return;
    // Measured from the press, not the last event, so slow drift adds up. With a threshold of 10
    // and a press at (100, 100), a move to (106, 108) is exactly 10 away and begins the drag;
    // (106, 107) is about 9.2 and does not.
    if (!d.dragging && (!d.useDragThreshold || Vector2::Distance(position, d.pressPosition) >= pixelDragThreshold)) {
        if (GameObject* drag = d.pointerDrag.get())
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // Set after OnBeginDrag, whose handler therefore still sees dragging as false. The same
        // move then goes on to send OnDrag below.
        d.dragging = true;
        // A drag taken by another object ends the press: no tap follows.
        if (d.pointerPress && d.pointerPress != d.pointerDrag) {
            ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(),
                                                      [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress.reset();
            d.rawPointerPress.reset();
        }
    }
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.get())
            ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Handlers run in a fixed order: pointer up, then the tap, then the end of the drag. The press
// state is cleared last, since they all read it from the event data.
void EventSystem::Release(Pointer& p) {
    PointerEventData& d = p.data;
    d.pointerCurrentRaycast = TopHit(d.position);
    GameObject* pressed = d.pointerPress.get();
    if (pressed) ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* tapTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.get());
    // Read again because OnPointerUp may have changed the press or destroyed its object.
    pressed = d.pointerPress.get();
    // Compares handlers, not the graphics hit: a press on a button's label and a release on its
    // icon both resolve to the button, so the tap counts. A drag on the pressed object itself
    // leaves eligibleForClick set.
    if (pressed && pressed == tapTarget && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    p.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
}

}  // namespace engine
