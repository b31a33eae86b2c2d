#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"

// Sets the text on its object from the permission table's texts (in the device's language).
class PermissionLabel : public engine::Behaviour {
public:
    std::string m_Key;  // set in the layout

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<PermissionLabel>& t);
};
