#pragma once

namespace K_SDK {

class Platform {
public:
    // Developer build, computed once.
    static bool IsDebug();
    static void ResetForTests();
};

}  // namespace K_SDK
