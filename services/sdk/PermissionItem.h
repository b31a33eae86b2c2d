#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

// One entry of "Cfg/PermissionCfg": the permission names it describes, its name, description and icon.
struct PermissionItem {
    std::vector<std::string> permission;
    std::string name;
    std::string des;
    std::shared_ptr<engine::Sprite> icon;
};
