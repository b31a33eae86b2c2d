/*
 * Fills a row from a permission item and registers its references under their member names.
 */
#include "services/sdk/Sol_PermissionCell.h"

ENGINE_REGISTER_TYPE(Sol_PermissionCell, engine::Behaviour)

void Sol_PermissionCell::Reflect(engine::TypeBuilder<Sol_PermissionCell>& t) {
    t.Field("name", &Sol_PermissionCell::name).Field("des", &Sol_PermissionCell::des).Field("icon", &Sol_PermissionCell::icon);
}

// A reference may be unset; that part is then skipped.
void Sol_PermissionCell::Init(const PermissionItem& permissionItem) {
    if (des) des->text = permissionItem.des;
    if (name) name->text = permissionItem.name;
    if (icon) icon->sprite = permissionItem.icon;
}
