#pragma once
#include <string>
#include <vector>

#include "engine/core/Player.h"

namespace app {

// The app's start: hooks before the first scene, the first scene, hooks after it.
class Startup {
public:
    static void BeforeSceneLoad();
    static void BuildFirstScene();
    static void AfterSceneLoad();
    // All three, in order.
    static void Run();
    // What ran, for the headless report.
    static const std::vector<std::string>& Steps();
    static void ResetForTests();
};

}  // namespace app
