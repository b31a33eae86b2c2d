/*
 * Runs a behaviour's lifecycle: attaching registers it with the current Player, and activation,
 * the enabled flag and destruction then lead to Awake, OnEnable, OnDisable and OnDestroy.
 * CallEnable and CallDisable share one flag, so enabling and disabling alternate whichever path
 * asks.
 */
#include "engine/core/Component.h"

#include "engine/core/ChangeMarks.h"
#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace engine {

Behaviour::~Behaviour() {
    // A slot of -1 means not registered; the player may also be gone already.
    if (m_slot != static_cast<size_t>(-1))
        if (Player* p = Player::Current()) p->UnregisterBehaviour(this);
}

void Behaviour::OnAttached() {
    Player::Current()->RegisterBehaviour(this);
    if (gameObject()->activeInHierarchy()) OnHierarchyActive();
}

void Behaviour::OnHierarchyActive() {
    // Awake may destroy this behaviour or switch it off, so the Ref and both conditions are tested
    // after it.
    Ref<Behaviour> self(this);
    if (!m_awoken) {
        // Set before the call, so that Awake cannot be entered twice.
        m_awoken = true;
        Awake();
    }
    if (self && m_enabled && gameObject()->activeInHierarchy()) CallEnable();
}

void Behaviour::OnHierarchyInactive() {
    if (Player* p = Player::Current(); p && m_routines) p->routines().StopOwnedBy(this);
    CallDisable();
}

void Behaviour::OnDestroying() {
    ui_marks::Changed(gameObject(), ui_marks::kStructure);
    if (Player* p = Player::Current(); p && m_routines) p->routines().StopOwnedBy(this);
    CallDisable();
    // OnDestroy is kept for behaviours that have awoken; one that was never active is destroyed
    // without it.
    if (m_awoken && !m_destroyCalled) {
        m_destroyCalled = true;
        OnDestroy();
    }
}

void Behaviour::CallEnable() {
    if (m_enableCalled) return;
    m_enableCalled = true;
    // Start is queued with the player, not called here, as long as m_started is false.
    if (!m_started) Player::Current()->QueueStart(this);
    OnEnable();
}

void Behaviour::CallDisable() {
    if (!m_enableCalled) return;
    m_enableCalled = false;
    OnDisable();
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!IsDestroyed()) ui_marks::Changed(gameObject(), ui_marks::kStructure);
    if (IsDestroyed() || !gameObject()->activeInHierarchy()) return;
    if (enabled) {
        if (!m_awoken) {
            m_awoken = true;
            Awake();
        }
        CallEnable();
    } else {
        CallDisable();
    }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine, std::string name) {
    // Only the object's activity counts here: a disabled behaviour on an active object can still
    // start routines.
    if (IsDestroyed() || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + gameObject()->name() +
                        "' is inactive!");
        return {};
    }
    return Player::Current()->routines().Start(this, std::move(routine), std::move(name));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { Player::Current()->routines().Stop(handle); }

void Behaviour::StopCoroutine(const std::string& name) { Player::Current()->routines().StopNamed(this, name); }

void Behaviour::StopAllCoroutines() {
    if (m_routines) Player::Current()->routines().StopOwnedBy(this);
}

}  // namespace engine
