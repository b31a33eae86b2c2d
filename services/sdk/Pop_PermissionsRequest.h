#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

// The privacy and permissions pop-up. Stand-in: the pop-up itself is not built yet, so it shows
// nothing and keeps the request; closeAction runs only on the player's agreement.
class Pop_PermissionsRequest {
public:
    static void IfNeedOpen(const std::vector<std::string>& permissions, engine::GameObject* content,
                           std::function<void()> closeAction);
    // The last request, while the pop-up is missing.
    static int requests();
    static const std::vector<std::string>& lastPermissions();
};
