#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

// Something attached to a game object.
class Component : public Object {
public:
    GameObject* gameObject() const { return m_gameObject; }
    const std::string& name() const { return m_gameObject->name(); }

    template <class T>
    T* GetComponent() const { return m_gameObject->GetComponent<T>(); }
    template <class T>
    T* AddComponent() { return m_gameObject->AddComponent<T>(); }

    // What the UI walks need to know of a component without casting (ui_kind bits).
    uint16_t uiKind() const { return m_uiKind; }

protected:
    Component() = default;
    uint16_t m_uiKind = 0;

private:
    friend class GameObject;
    friend class Player;
    // Called when the component is attached; Behaviour uses it to join the frame loop.
    virtual void OnAttached() {}
    virtual void OnHierarchyActive() {}
    virtual void OnHierarchyInactive() {}
    virtual void OnDestroying() {}
    // The destroy path tells behaviours apart without a dynamic_cast.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    GameObject* m_gameObject = nullptr;
};

// A component with an enabled flag and the per-frame lifecycle.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return m_enableCalled; }

    RoutineHandle StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

protected:
    // False for classes with no Update, LateUpdate or OnApplicationPause (the UI's components, of
    // which a tree holds thousands): the frame loop does not visit them.
    bool m_frameCalls = true;

private:
    friend class Player;
    friend class RoutineScheduler;
    void OnAttached() override;
    void OnHierarchyActive() override;
    void OnHierarchyInactive() override;
    void OnDestroying() override;
    Behaviour* AsBehaviour() override { return this; }
    void CallEnable();
    void CallDisable();

    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableCalled = false;
    bool m_destroyCalled = false;
    size_t m_slot = static_cast<size_t>(-1);  // index in the player's behaviour list
    size_t m_routines = 0;                    // running routines owned by this behaviour
};

}  // namespace engine
