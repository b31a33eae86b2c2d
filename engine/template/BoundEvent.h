#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/template/MethodArg.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A method bound in a template: a component of the same instance, a registered method, an argument.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    MethodArg arg;
};

// An event with template bindings (called first, in order) and listeners added in code.
class BoundEvent : public UIEvent<> {
public:
    std::vector<PersistentCall> persistentCalls;

    void Invoke();
};

}  // namespace engine
