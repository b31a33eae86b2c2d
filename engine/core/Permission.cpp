/*
 * Keeps one set of refused names per run; SetNotGranted replaces the whole set and does not add to
 * it.
 */
#include "engine/core/Permission.h"

#include "engine/core/PerRun.h"

namespace engine {

namespace {
PerRun<std::set<std::string>> g_notGranted;
}

bool Permission::HasUserAuthorizedPermission(const std::string& permission) { return !g_notGranted->count(permission); }

void Permission::SetNotGranted(std::set<std::string> permissions) { *g_notGranted = std::move(permissions); }

}  // namespace engine
