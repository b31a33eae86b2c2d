/*
 * Declares a row component holding two texts and an image.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/sdk/PermissionItem.h"

// One row of the permission list.
class Sol_PermissionCell : public engine::Behaviour {
public:
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> des;
    engine::Ref<engine::Image> icon;

    // Can be called again for another item, as it overwrites what the set references show.
    void Init(const PermissionItem& permissionItem);

    static void Reflect(engine::TypeBuilder<Sol_PermissionCell>& t);
};
