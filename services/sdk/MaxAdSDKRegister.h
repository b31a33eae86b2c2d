#pragma once

// Start hook run after the first scene has loaded (despite its name): starts the SDK layer and
// registers the live advert network.
class MaxAdSDKRegister {
public:
    static void OnBeforeSceneLoadRuntimeMethod();
};
