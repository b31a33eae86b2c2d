#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Scenes by name: a registered builder of the scene's objects.
class SceneManager {
public:
    static void RegisterScene(const std::string& name, std::function<void()> build);
    // Builds the scene on the next frame: Single replaces the loaded scene, Additive adds to it.
    // Null for a scene that is not registered.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode);
};

}  // namespace engine
