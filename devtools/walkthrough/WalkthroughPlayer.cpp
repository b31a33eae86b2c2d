/*
 * Replays a parsed walkthrough against the running player by pushing pointer and key input and by
 * checking game state. Start hooks Tick to the end of the frame; Tick passes the current step to
 * Advance until one needs another frame or the run ends. Advance settles waits, expects, seeds,
 * keys and releases itself and leaves tap, press, drag and select to Act. Input steps spread over
 * several frames, with m_stage remembering how far the current one has come. Reach finds the point
 * for a pointer action, Holds judges a condition, and both give the reason that Fail puts in the
 * error.
 */
#include "devtools/walkthrough/WalkthroughPlayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Application.h"
#include "engine/frontend/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/TouchScript.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Chat.h"

namespace devtools {

namespace {

using engine::GameObject;
using engine::PointerPhase;
using engine::Vector2;

// What a tap on a bag slot should reach: its trigger image when the slot has one, else the slot's
// own object. Slots that are no scene objects yield nothing.
template <class Slot>
GameObject* SlotObject(Slot& slot) {
    // The requires tests look at the slot type at compile time, so a type without m_Trigger or
    // gameObject still compiles and takes the next choice. A null trigger also falls through to
    // the slot's own object.
    if constexpr (requires { slot.m_Trigger->gameObject(); }) {
        if (slot.m_Trigger) return slot.m_Trigger->gameObject();
    }
    if constexpr (requires { slot.gameObject(); }) {
        return slot.gameObject();
    } else {
        return nullptr;
    }
}

// Null before the game has started (no manager object to hold the windows).
WindowManager* Windows() { return GameManager::Instance() ? WindowManager::Instance() : nullptr; }

// Null unless the bag window exists and is active, so callers can treat null as a closed bag.
// HasWindow is asked first, and GetWindow only for a window that exists.
Window_Bag* OpenBag() {
    WindowManager* windows = Windows();
    if (!windows || !windows->HasWindow(WindowName::Window_Bag)) return nullptr;
    auto* bag = windows->GetWindow<Window_Bag>(WindowName::Window_Bag);
    return bag && bag->gameObject()->activeInHierarchy() ? bag : nullptr;
}

// The first slot holding the item, as the object a tap must reach.
GameObject* SlotOf(Window_Bag& bag, const std::string& item, std::string& why) {
    // Tells two failures apart: the item is not in the list, or it is there without an object to
    // tap. A matching slot without an object does not end the search.
    bool held = false;
    for (auto& entry : bag.m_ItemList) {
        if (!entry) continue;
        auto& slot = *entry;
        if (!slot.m_Info || slot.m_Info->m_ItemName != item) continue;
        held = true;
        if (GameObject* g = SlotObject(slot)) return g;
    }
    why = held ? "the bag holds '" + item + "' but shows no slot to tap" : "the bag holds no '" + item + "'";
    return nullptr;
}

// Takes the number ParseCondition stored, and is false before the game has started.
bool WindowShown(int window) {
    WindowManager* windows = Windows();
    auto name = static_cast<WindowName>(window);
    if (!windows || !windows->HasWindow(name)) return false;
    WindowBase* w = windows->GetWindow(name);
    return w && w->gameObject()->activeInHierarchy();
}

}  // namespace

WalkthroughPlayer::WalkthroughPlayer(Walkthrough script, Options options)
    : m_script(std::move(script)), m_options(std::move(options)) {}

WalkthroughPlayer::~WalkthroughPlayer() {
    // The hook calls into this object, so it must go before the object does. It is removed only
    // while the same player is still current, since m_player may otherwise point to one that no
    // longer exists.
    if (m_hook && m_player && engine::Player::Current() == m_player) m_player->RemoveHook(m_hook);
}

void WalkthroughPlayer::Start() {
    m_player = engine::Player::Current();
    if (!m_player) {
        // The script stands at its first step here, so the error names step 1. Finish copes with
        // the null player.
        Fail("no player is running");
        return;
    }
    // After the frame: its work, destructions and layout are done, as between a test's steps.
    m_hook = m_player->AddHook(engine::FramePhase::AfterFrame, engine::hook_order::kDefault, [this] { Tick(); });
}

void WalkthroughPlayer::Abandon(const std::string& why) {
    // A run that has passed or failed keeps its first outcome.
    if (!finished()) Fail(why);
}

void WalkthroughPlayer::Tick() {
    const double now = m_player->time().realtimeSinceStartup;
    if (finished()) {
        // With a linger above zero the quit is asked for here, once that much real time has passed
        // since the end; otherwise Finish has already asked for it.
        if (m_options.quitWhenDone && now - m_doneAt >= m_options.linger) m_player->Quit();
        return;
    }
    const auto& steps = m_script.steps();
    // Steps that need no further frame, such as a seed, an expect or a wait already met, run one
    // after another in the same tick. The step after a tap also starts in the tick that completes
    // the tap.
    while (m_state == State::Running) {
        const WalkStep& step = steps[m_index];
        if (m_stage == Stage::Begin) {
            // Budgets and timed waits count from the first tick that sees the step, not from the
            // start of the script.
            m_stepFrame = m_player->time().frameCount;
            m_stepTime = m_player->time().time;
            m_lastWhy.clear();
            m_stage = Stage::Reach;
        }
        // The state is checked as well as the result, because a failed expect returns true after
        // calling Fail.
        if (!Advance(step) || m_state != State::Running) return;
        if (m_options.report)
            m_options.report("[" + std::to_string(m_index + 1) + "/" + std::to_string(steps.size()) + "] line " +
                             std::to_string(step.line) + ": " + step.text);
        m_stage = Stage::Begin;
        // Finish changes the state, which ends the loop before m_index, now past the last step, is
        // used again.
        if (++m_index == steps.size()) {
            if (m_options.report)
                m_options.report("walkthrough " + m_script.name() + ": all " + std::to_string(steps.size()) +
                                 " steps done");
            Finish(State::Passed);
        }
    }
}

bool WalkthroughPlayer::OverBudget(const WalkStep& step) const {
    // A step first seen at frame 100 with a budget of 600 runs out at frame 700. Callers ask only
    // after that frame's attempt has failed, so success at frame 700 still counts.
    return m_player->time().frameCount - m_stepFrame >= step.budget;
}

bool WalkthroughPlayer::Advance(const WalkStep& step) {
    using K = WalkStep::Kind;
    using C = WalkCondition::Kind;
    // True means the step is done; false means to come back next frame, or that Fail has ended the
    // run.
    std::string why;
    switch (step.kind) {
        case K::Wait:
            // Timed waits ignore the budget. Three frames begun at frame 100 are over at frame
            // 103, and zero frames pass at once.
            if (step.condition.kind == C::Frames) return m_player->time().frameCount - m_stepFrame >= step.condition.frames;
            // The small slack lets a difference that rounding leaves just under the target count,
            // instead of costing one more frame.
            if (step.condition.kind == C::Seconds)
                return m_player->time().time - m_stepTime >= step.condition.seconds - 1e-9;
            if (Holds(step.condition, why)) return true;
            if (OverBudget(step)) Fail("not met within " + std::to_string(step.budget) + " frames: " + why);
            return false;
        case K::Expect:
            if (!Holds(step.condition, why)) Fail("not met: " + why);
            return true;
        case K::Seed:
            engine::Random::InitState(step.seed);
            return true;
        case K::Key:
            // Down in one frame, up in the next, as a keyboard would.
            if (m_stage == Stage::Reach) {
                engine::Input::PushKey(static_cast<engine::KeyCode>(step.key), true);
                m_stage = Stage::Pressed;
                return false;
            }
            if (m_stage == Stage::Pressed) {
                engine::Input::PushKey(static_cast<engine::KeyCode>(step.key), false);
                m_stage = Stage::Released;
                return false;
            }
            // Reached one tick after the key-up was pushed, so a frame has run before the next
            // step looks at the game.
            return true;
        case K::Release:
            if (m_stage == Stage::Reach) {
                // Without a path the pointer goes up where Act last pressed or released it.
                Vector2 point = m_pressPoint;
                if (!step.path.empty()) {
                    GameObject* g = engine::TouchScript::FindPath(step.path);
                    // A release never waits: a missing object fails at once. CanReach is not
                    // asked, so being covered is no reason to fail here.
                    if (!g || !g->activeInHierarchy() || !engine::TouchScript::ScreenPointOf(g, point)) {
                        Fail("no active object with a box at '" + step.path + "'");
                        return false;
                    }
                }
                engine::Input::PushPointer(PointerPhase::Up, point);
                m_stage = Stage::Released;
                return false;
            }
            return true;
        default:
            return Act(step);
    }
}

bool WalkthroughPlayer::Act(const WalkStep& step) {
    using K = WalkStep::Kind;
    // A tap or select goes Reach, Pressed, Released; a drag has Moving before Pressed; a press
    // goes straight from Reach to Released. Each change of stage ends the tick, so the game gets a
    // frame between two pointer events.
    const double now = m_player->time().realtimeSinceStartup;
    switch (m_stage) {
        case Stage::Begin:
        case Stage::Reach: {
            // The pause between actions runs in real time. Its frames count toward the budget,
            // though the budget is tested only after a failed attempt.
            if (now < m_nextActionAt) return false;
            std::string why;
            bool ok = false;
            if (step.kind == K::Select) {
                Window_Bag* bag = OpenBag();
                if (!bag) {
                    why = "the bag window is not open";
                } else if (bag->IsSelect(step.path)) {
                    // No input has been pushed, so this also skips the pause that follows a real
                    // action.
                    return true;
                } else if (GameObject* slot = SlotOf(*bag, step.path, why)) {
                    ok = engine::TouchScript::CanReach(slot, m_from, why);
                }
            } else {
                ok = Reach(step.path, m_from, why);
                if (ok && step.kind == K::Drag) {
                    // The start must be reachable by a tap, but the end only has to be active with
                    // a box. Both points are fixed before the press, so objects that move during
                    // the drag do not change its path.
                    GameObject* to = engine::TouchScript::FindPath(step.to);
                    ok = to && to->activeInHierarchy() && engine::TouchScript::ScreenPointOf(to, m_to);
                    if (!ok) why = "no active object with a box at '" + step.to + "'";
                }
            }
            if (!ok) {
                if (OverBudget(step)) Fail(why);
                return false;
            }
            engine::Input::PushPointer(PointerPhase::Down, m_from);
            m_pressPoint = m_from;
            m_moved = 0;
            // A press skips the Pressed stage, which pushes the pointer up, so the pointer stays
            // down for a later release step.
            m_stage = step.kind == K::Press ? Stage::Released : step.kind == K::Drag ? Stage::Moving : Stage::Pressed;
            return false;
        }
        case Stage::Moving: {
            // minDragFrames can lengthen a drag but not shorten it.
            const int frames = std::max(step.dragFrames, m_options.minDragFrames);
            ++m_moved;
            // The count is raised first, so t runs from 1/frames to exactly 1. Over 10 frames from
            // x 0 to 100 the moves go to 10, 20 and so on up to 100, and the pointer goes up there
            // one tick later.
            float t = static_cast<float>(m_moved) / static_cast<float>(frames);
            engine::Input::PushPointer(PointerPhase::Move, Vector2::Lerp(m_from, m_to, t));
            if (m_moved >= frames) m_stage = Stage::Pressed;
            return false;
        }
        case Stage::Pressed:
            m_pressPoint = step.kind == K::Drag ? m_to : m_from;
            engine::Input::PushPointer(PointerPhase::Up, m_pressPoint);
            m_stage = Stage::Released;
            return false;
        case Stage::Released:
            // A frame has run since the pointer went up, so the bag has had its chance to react.
            // There is no second try: an item still not selected fails the step whatever its
            // budget.
            if (step.kind == K::Select) {
                Window_Bag* bag = OpenBag();
                if (!bag || !bag->IsSelect(step.path)) {
                    Fail("tapping the slot of '" + step.path + "' did not select it");
                    return false;
                }
            }
            // The pause counts from the end of this action, not from its press.
            m_nextActionAt = now + m_options.pace;
            return true;
    }
    return false;
}

bool WalkthroughPlayer::Reach(const std::string& path, Vector2& point, std::string& why) const {
    if (path.starts_with("gui:")) {
        // A button of the immediate-mode GUI, by its label in the last pass.
        const std::string label = path.substr(4);
        // The first button with exactly this label wins, and nothing checks whether something
        // covers it.
        for (const engine::Gui::Command& cmd : engine::Gui::commands()) {
            if (cmd.kind != engine::Gui::Kind::Button || cmd.text != label) continue;
            // GUI rectangles count y from the top and the pointer from the bottom, so y is
            // flipped. On a screen 1080 high, a button at y 100 with height 40 has its centre at
            // 1080 - 120 = 960.
            point = {cmd.rect.x + cmd.rect.width / 2,
                     static_cast<float>(engine::Screen::height()) - (cmd.rect.y + cmd.rect.height / 2)};
            return true;
        }
        why = "no GUI button labelled '" + label + "'";
        return false;
    }
    GameObject* g = engine::TouchScript::FindPath(path);
    if (!g) {
        why = "no object at '" + path + "'";
        return false;
    }
    return engine::TouchScript::CanReach(g, point, why);
}

bool WalkthroughPlayer::Holds(const WalkCondition& c, std::string& why) const {
    using K = WalkCondition::Kind;
    // Each case sets why to what was found, also when the condition holds, because a negated
    // condition fails exactly then and needs that text.
    bool holds = false;
    switch (c.kind) {
        case K::Window:
            holds = WindowShown(c.window);
            why = "window " + c.name + (holds ? " is open" : " is not open");
            break;
        case K::Flag:
            holds = GameDataManager::GetOpreationData(c.name);
            why = "flag " + c.name + (holds ? " is saved" : " is not saved") + " in " +
                  (GameDataManager::m_MissionFileName->empty() ? "no chapter" : *GameDataManager::m_MissionFileName);
            break;
        case K::Setting: {
            const std::string* v = GameDataManager::m_SettingDic->Find(c.name);
            // A missing key matches no value, not even an empty one, so "not setting" holds for
            // it.
            holds = v && *v == c.value;
            why = "setting " + c.name + (v ? " is '" + *v + "'" : " is not saved");
            break;
        }
        case K::Active: {
            GameObject* g = engine::TouchScript::FindPath(c.name);
            // A missing object counts as not active, so "not active PATH" also holds when nothing
            // is at the path.
            holds = g && g->activeInHierarchy();
            why = !g ? "no object at '" + c.name + "'" : "'" + c.name + (holds ? "' is active" : "' is inactive");
            break;
        }
        case K::Reachable: {
            Vector2 point;
            // Uses the same test as a tap, so "gui:" labels work here too. Reach gives a reason
            // only on failure, so success needs its own.
            holds = Reach(c.name, point, why);
            if (holds) why = "'" + c.name + "' can be tapped";
            break;
        }
        case K::Item: {
            // Reads the saved data, so the bag window need not be open, unlike for "selected"
            // below.
            const auto& bag = *GameDataManager::m_BagData;
            holds = std::find(bag.begin(), bag.end(), c.name) != bag.end();
            why = "the saved bag " + std::string(holds ? "holds '" : "holds no '") + c.name + "'";
            break;
        }
        case K::Selected: {
            Window_Bag* bag = OpenBag();
            holds = bag && bag->IsSelect(c.name);
            why = "'" + c.name + (holds ? "' is selected" : "' is not selected");
            break;
        }
        case K::Chapter:
            holds = *GameDataManager::m_MissionFileName == c.name;
            why = "the loaded chapter save is " +
                  (GameDataManager::m_MissionFileName->empty() ? "none" : "'" + *GameDataManager::m_MissionFileName + "'");
            break;
        case K::Typed: {
            WindowManager* windows = WindowManager::Instance();
            const auto* chat = windows && WindowShown(static_cast<int>(WindowName::Window_Chat))
                                   ? windows->GetWindow<Window_Chat>(WindowName::Window_Chat)
                                   : nullptr;
            // Both flags are needed: a chat that is not typing because it has not begun must not
            // pass as typed out.
            holds = chat && chat->m_IsBegin && !chat->m_IsTypeWord;
            why = !chat ? "the chat window is not open" : holds ? "the chat line is typed" : "the chat line is typing";
            break;
        }
        case K::Frames:
        case K::Seconds:
            // Advance handles these before it calls Holds, and the parser refuses them in an
            // expect.
            why = "only a wait counts time";
            break;
    }
    if (c.negate) {
        holds = !holds;
        // With the bag open, "not window Window_Bag" gives "expected not: window Window_Bag is
        // open".
        why = "expected not: " + why;
    }
    return holds;
}

void WalkthroughPlayer::Fail(const std::string& why) {
    if (m_index < m_script.steps().size()) {
        const WalkStep& step = m_script.steps()[m_index];
        m_error = "step " + std::to_string(m_index + 1) + " (line " + std::to_string(step.line) + ": " + step.text +
                  "): " + why;
    } else {
        m_error = why;
    }
    if (m_options.report) m_options.report("walkthrough " + m_script.name() + " failed at " + m_error);
    Finish(State::Failed);
}

void WalkthroughPlayer::Finish(State state) {
    m_state = state;
    // The player is null when Start found none; the end time is then 0 and no quit is asked for.
    m_doneAt = m_player ? m_player->time().realtimeSinceStartup : 0;
    if (m_options.quitWhenDone && m_options.linger <= 0 && m_player) m_player->Quit();
}

}  // namespace devtools
