#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Finding and calling event handlers. Disabled behaviours do not take events.
class ExecuteEvents {
public:
    template <class H>
    static bool CanHandle(const GameObject* object) {
        if (!object || object->IsDestroyed() || !object->activeInHierarchy()) return false;
        for (auto& c : object->components())
            if (Takes<H>(c.get())) return true;
        return false;
    }

    // The object itself or its nearest parent that has a handler of kind H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* object) {
        for (GameObject* g = object; g; g = g->parent())
            if (CanHandle<H>(g)) return g;
        return nullptr;
    }

    // Calls f(handler) on every H of the object; true when there was one.
    template <class H, class F>
    static bool Execute(GameObject* object, F&& f) {
        if (!object || object->IsDestroyed() || !object->activeInHierarchy()) return false;
        std::vector<std::pair<Ref<Component>, H*>> handlers;
        for (auto& c : object->components())
            if (Takes<H>(c.get())) handlers.emplace_back(Ref<Component>(c.get()), dynamic_cast<H*>(c.get()));
        bool any = false;
        for (auto& [ref, h] : handlers) {
            if (!ref) continue;
            if (auto* b = dynamic_cast<Behaviour*>(ref.get()); b && !b->isActiveAndEnabled()) continue;
            f(*h);
            any = true;
        }
        return any;
    }

    // Executes on the nearest handler up from the object; returns the object that handled it.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* object, F&& f) {
        GameObject* target = GetEventHandler<H>(object);
        if (target) Execute<H>(target, f);
        return target;
    }

private:
    template <class H>
    static bool Takes(Component* c) {
        if (c->IsDestroyed() || !dynamic_cast<H*>(c)) return false;
        auto* b = dynamic_cast<Behaviour*>(c);
        return !b || b->isActiveAndEnabled();
    }
};

}  // namespace engine
