#include "services/sdk/Pop_PermissionsRequest.h"

#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace {
struct Pending {
    int requests = 0;
    std::vector<std::string> permissions;
    std::function<void()> closeAction;
};
Pending& P() {
    static Pending p;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Player::AddStaticReset([] { p = Pending{}; });
    }
    return p;
}
}  // namespace

void Pop_PermissionsRequest::IfNeedOpen(const std::vector<std::string>& permissions, engine::GameObject*,
                                        std::function<void()> closeAction) {
    engine::Debug::LogWarning("Pop_PermissionsRequest is not built yet: the privacy pop-up does not show");
    ++P().requests;
    P().permissions = permissions;
    P().closeAction = std::move(closeAction);
}

int Pop_PermissionsRequest::requests() { return P().requests; }
const std::vector<std::string>& Pop_PermissionsRequest::lastPermissions() { return P().permissions; }
