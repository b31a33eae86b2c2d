#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Kestrel::Core {

// The frame-stepped tasks of one delayed-call host, remembered by name. The tasks belong to the host
// behaviour and end with it. Waits count scaled game time.
class NamedRoutines {
public:
    explicit NamedRoutines(engine::Behaviour* host) : m_Host(host) {}

    // Stops the task of that name, then starts this one (its first step runs inside the call).
    // A task that finished by itself stays remembered until its name is reused or removed.
    void AddCoroutine(const std::string& name, engine::Routine task);
    void RemoveCoroutine(const std::string& name);
    void RemoveAllCoroutine();
    bool Has(const std::string& name) const { return m_Coroutines.count(name) > 0; }

    // Runs the action in the first later frame in which at least that much scaled time has passed;
    // 0 or less means the next frame, never inside the call.
    void DelaySeconds(float seconds, std::function<void()> action);
    // Runs the action in the next frame, after that frame's per-frame updates.
    void DelayOneFrame(std::function<void()> action);

private:
    engine::Behaviour* m_Host;
    std::unordered_map<std::string, engine::RoutineHandle> m_Coroutines;
};

}  // namespace Kestrel::Core
