#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
template <class C>
class TypeBuilder;
}

// Asks to confirm the identity the user record already holds, shown masked
// (template "Prefab/Pop_AlreadyRegister").
class Pop_AlreadyRegister : public engine::Behaviour {
public:
    std::function<void()> closeAction;

    static Pop_AlreadyRegister* Open(engine::GameObject* content, std::function<void()> closeAction);
    // Keeps the code points 0 to startIndex; each later one becomes "*".
    static std::string GetxxxString(const std::string& text, int startIndex);

    void Awake() override;
    static void Reflect(engine::TypeBuilder<Pop_AlreadyRegister>& t);

private:
    void Know();
    void Cancel();
};
