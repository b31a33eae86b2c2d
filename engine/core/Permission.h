#pragma once
#include <set>
#include <string>

namespace engine {

// The platform's run-time permission query ("has the user granted X"). Off the phone every
// permission counts as granted, unless a test names it as not granted.
class Permission {
public:
    static bool HasUserAuthorizedPermission(const std::string& permission);
    static void SetNotGranted(std::set<std::string> permissions);
};

}  // namespace engine
