#pragma once

namespace K_SDK {

class Tools {
public:
    // Developer build: asked once, then cached for the run.
    static bool IsDev();
    static void ResetForTests();
};

}  // namespace K_SDK
