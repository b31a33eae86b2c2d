#pragma once

namespace K_SDK {

class Platform {
public:
    // Developer build, computed once.
    static bool IsDebug();
    // The app runs in the editor.
    static bool IsEditor();
    static void ResetForTests();
};

}  // namespace K_SDK
