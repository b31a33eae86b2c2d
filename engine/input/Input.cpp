/*
 * Collects input from the window or scripts in queues and turns it into a fixed picture for each
 * frame. The Push methods append under a mutex; TakeFrameInput, hooked into the player's input
 * phase, swaps the queues out and rebuilds the down, up and held sets. Queries read only that
 * picture, so something pushed after the phase shows up in the next frame. The hook is added on
 * first use under a player, which is why most entry points begin with EnsureHooked.
 */
#include "engine/input/Input.h"

#include <mutex>
#include <set>

#include "engine/core/PerRun.h"
#include "engine/core/Player.h"

namespace engine {

namespace {
struct State {
    // Held while the three queues are filled or swapped out; the query methods read the per-frame
    // fields without it.
    std::mutex queueMutex;
    std::vector<PointerInput> pointerQueue;
    std::vector<KeyInput> keyQueue;
    std::string textQueue;
    std::string frameText;
    bool gameBlocked = false;

    std::vector<PointerInput> frameEvents;
    Vector2 mousePosition;
    std::set<int> held, downNow, upNow;
    std::set<KeyCode> keysHeld, keysDown, keysUp;

    Player* hookedPlayer = nullptr;
};

void ClearState();

State& S() {
    // A State holds a mutex and so cannot be assigned a fresh value; the reset clears it field by
    // field instead. A field added to State needs a line in ClearState too, or it carries over.
    static PerRun<State> s{[] { return State{}; }, [](State&) { ClearState(); }};
    return *s;
}

void ClearState() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    s.pointerQueue.clear();
    s.keyQueue.clear();
    s.textQueue.clear();
    s.frameText.clear();
    s.gameBlocked = false;
    s.frameEvents.clear();
    s.mousePosition = {};
    s.held.clear();
    s.downNow.clear();
    s.upNow.clear();
    s.keysHeld.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    // Forgetting the player makes the next use hook again, even if a new player happens to sit at
    // the same address.
    s.hookedPlayer = nullptr;
}

void TakeFrameInput() {
    State& s = S();
    // Swapping into locals keeps the lock short; pushes made while the events are worked through
    // wait for the next frame.
    std::vector<PointerInput> pointers;
    std::vector<KeyInput> keys;
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        pointers.swap(s.pointerQueue);
        keys.swap(s.keyQueue);
        // Cleared before the swap, or the last frame's text would go back into the queue and be
        // typed again.
        s.frameText.clear();
        s.frameText.swap(s.textQueue);
    }
    s.downNow.clear();
    s.upNow.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    // Events are applied in order. A press and release within one frame leave the id in both
    // downNow and upNow but not in held, so a quick tap is still noticed.
    for (auto& p : pointers) {
        s.mousePosition = p.position;
        if (p.phase == PointerPhase::Down) {
            s.held.insert(p.pointerId);
            s.downNow.insert(p.pointerId);
        } else if (p.phase == PointerPhase::Up) {
            s.held.erase(p.pointerId);
            s.upNow.insert(p.pointerId);
        }
    }
    for (auto& k : keys) {
        if (k.down) {
            s.keysHeld.insert(k.key);
            s.keysDown.insert(k.key);
        } else {
            s.keysHeld.erase(k.key);
            s.keysUp.insert(k.key);
        }
    }
    // Moved last, since the loop above still reads the pointers.
    s.frameEvents = std::move(pointers);
}

// Joins the running player's input phase the first time input is used under it.
void EnsureHooked() {
    State& s = S();
    Player* player = Player::Current();
    // Comparing with the remembered player keeps the hook to one per player; a second would run in
    // the same frame and wipe what the first had taken.
    if (player && s.hookedPlayer != player) {
        s.hookedPlayer = player;
        player->AddHook(FramePhase::Input, hook_order::kInputTake, TakeFrameInput);
    }
}
}  // namespace

void Input::PushPointer(PointerPhase phase, Vector2 screen, int pointerId) {
    EnsureHooked();
    std::lock_guard<std::mutex> lock(S().queueMutex);
    S().pointerQueue.push_back({phase, pointerId, screen});
}

void Input::PushKey(KeyCode key, bool down) {
    EnsureHooked();
    std::lock_guard<std::mutex> lock(S().queueMutex);
    S().keyQueue.push_back({key, down});
}

void Input::PushText(std::string_view text) {
    EnsureHooked();
    std::lock_guard<std::mutex> lock(S().queueMutex);
    S().textQueue.append(text);
}

const std::string& Input::inputString() {
    EnsureHooked();
    return S().frameText;
}

void Input::SetGamePointersBlocked(bool blocked) {
    EnsureHooked();
    S().gameBlocked = blocked;
}
bool Input::gamePointersBlocked() { return S().gameBlocked; }

const std::vector<PointerInput>& Input::pointerEvents() {
    EnsureHooked();
    return S().frameEvents;
}

Vector2 Input::mousePosition() { return S().mousePosition; }
bool Input::GetMouseButtonDown(int button) { EnsureHooked(); return S().downNow.count(button) > 0; }
bool Input::GetMouseButton(int button) { EnsureHooked(); return S().held.count(button) > 0; }
bool Input::GetMouseButtonUp(int button) { EnsureHooked(); return S().upNow.count(button) > 0; }
// Counts pointers still held at the end of the frame's events, so a tap that began and ended
// within the frame gives 0.
int Input::touchCount() { return static_cast<int>(S().held.size()); }
bool Input::GetKeyDown(KeyCode key) { EnsureHooked(); return S().keysDown.count(key) > 0; }
bool Input::GetKey(KeyCode key) { EnsureHooked(); return S().keysHeld.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { EnsureHooked(); return S().keysUp.count(key) > 0; }

}  // namespace engine
