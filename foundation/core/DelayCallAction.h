#pragma once
#include <concepts>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "foundation/core/NamedRoutines.h"

// The general delayed-call host of the game, analytics and real-name code, on the root object
// "DelayCallAction" kept across scene loads.
class DelayCallAction : public engine::Behaviour {
public:
    DelayCallAction() : m_Coroutines(this) {}

    // Made on first use; null without a running player.
    static DelayCallAction* Instance();

    void AddCoroutine(const std::string& name, engine::Routine task) { m_Coroutines.AddCoroutine(name, std::move(task)); }
    void RemoveCoroutine(const std::string& name) { m_Coroutines.RemoveCoroutine(name); }

    // Exact types: DelayStart(1.5f, f) waits seconds, DelayStart(1, f) waits one frame (the count does
    // not lengthen the wait); a double does not compile rather than pick either.
    template <std::same_as<int> T>
    void DelayStart(T /*Frame*/, std::function<void()> action) {
        m_Coroutines.DelayOneFrame(std::move(action));
    }
    template <std::same_as<float> T>
    void DelayStart(T Time, std::function<void()> action) {
        m_Coroutines.DelaySeconds(Time, std::move(action));
    }
    void DelayAction(float Time, std::function<void()> action) { m_Coroutines.DelaySeconds(Time, std::move(action)); }

    bool HasCoroutine(const std::string& name) const { return m_Coroutines.Has(name); }

private:
    Kestrel::Core::NamedRoutines m_Coroutines;
};
