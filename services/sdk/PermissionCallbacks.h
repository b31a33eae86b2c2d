#pragma once
#include <functional>
#include <string>

// The native side's answers to a permission request: three events with the permission's name.
// Nothing in the game raises them yet.
class PermissionCallbacks {
public:
    using Handler = std::function<void(const std::string&)>;
    Handler PermissionGranted;
    Handler PermissionDenied;
    Handler PermissionDeniedAndDontAskAgain;

    void onPermissionGranted(const std::string& permissionName) {
        if (PermissionGranted) PermissionGranted(permissionName);
    }
    void onPermissionDenied(const std::string& permissionName) {
        if (PermissionDenied) PermissionDenied(permissionName);
    }
    // Falls back to PermissionDenied when it has no handler of its own.
    void onPermissionDeniedAndDontAskAgain(const std::string& permissionName) {
        if (PermissionDeniedAndDontAskAgain)
            PermissionDeniedAndDontAskAgain(permissionName);
        else
            onPermissionDenied(permissionName);
    }
};
