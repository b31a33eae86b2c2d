#pragma once
#include <concepts>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "foundation/core/NamedRoutines.h"

// The game's delayed-call host, a component on the game manager's object.
class CoroutineManager : public engine::Behaviour {
public:
    CoroutineManager() : m_Coroutines(this) {}

    // Added to the game manager's object on first use. Asked before the game manager exists, it
    // logs an error and lives on a root object of its own, so the request is still served.
    static CoroutineManager* Instance();

    void AddCoroutine(const std::string& name, engine::Routine task) { m_Coroutines.AddCoroutine(name, std::move(task)); }
    void RemoveCoroutine(const std::string& name) { m_Coroutines.RemoveCoroutine(name); }
    bool HasCoroutine(const std::string& name) const { return m_Coroutines.Has(name); }

    // Exact types: DelayStart(1.5f, f) waits seconds, DelayStart(1, f) waits one frame.
    template <std::same_as<int> T>
    void DelayStart(T /*Frame*/, std::function<void()> action) {
        m_Coroutines.DelayOneFrame(std::move(action));
    }
    template <std::same_as<float> T>
    void DelayStart(T Time, std::function<void()> action) {
        m_Coroutines.DelaySeconds(Time, std::move(action));
    }

private:
    Kestrel::Core::NamedRoutines m_Coroutines;
};
