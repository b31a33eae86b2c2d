#pragma once

namespace engine {
class GameObject;
}

// The game's call into the SDK once its bundles are loaded.
class SDK_Init {
public:
    // The canvas is not used.
    static void SDKInit(engine::GameObject* canvas = nullptr);
};
