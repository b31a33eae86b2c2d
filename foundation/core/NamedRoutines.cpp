/*
 * Runs coroutines on a host behaviour and keeps their handles by name so they can be stopped
 * later. Delayed actions are started without a name, so neither removal method reaches them.
 */
#include "foundation/core/NamedRoutines.h"

namespace Kestrel::Core {

namespace {

// The action is taken by value so that the coroutine owns it across the wait; a reference could
// dangle once the caller returns.
engine::Routine AfterSeconds(float seconds, std::function<void()> action) {
    co_await engine::Seconds{seconds};
    if (action) action();
}

engine::Routine AfterOneFrame(std::function<void()> action) {
    co_await engine::NextFrame{};
    if (action) action();
}

}  // namespace

void NamedRoutines::AddCoroutine(const std::string& name, engine::Routine task) {
    RemoveCoroutine(name);
    m_Coroutines[name] = m_Host->StartCoroutine(std::move(task));
}

void NamedRoutines::RemoveCoroutine(const std::string& name) {
    auto it = m_Coroutines.find(name);
    if (it == m_Coroutines.end()) return;
    engine::RoutineHandle handle = it->second;
    m_Coroutines.erase(it);
    // Stopping a finished task does nothing; a task stopping itself ends at its current step.
    m_Host->StopCoroutine(handle);
}

void NamedRoutines::RemoveAllCoroutine() {
    // The handles are moved to a local map first, so a change to m_Coroutines while tasks are
    // being stopped cannot upset this loop.
    auto all = std::move(m_Coroutines);
    m_Coroutines.clear();
    for (auto& [name, handle] : all) m_Host->StopCoroutine(handle);
}

void NamedRoutines::DelaySeconds(float seconds, std::function<void()> action) {
    m_Host->StartCoroutine(AfterSeconds(seconds, std::move(action)));
}

void NamedRoutines::DelayOneFrame(std::function<void()> action) {
    m_Host->StartCoroutine(AfterOneFrame(std::move(action)));
}

}  // namespace Kestrel::Core
