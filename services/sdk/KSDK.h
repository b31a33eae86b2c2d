#pragma once
#include "foundation/core/MonoSingleton.h"

// The SDK's scene object "K_SDK", kept across scene loads, which hosts the SDK's routines.
// Only the hosting is here so far; the SDK entry and start-up build on it.
class KSDK : public Kestrel::Core::MonoSingleton<KSDK> {
public:
    static constexpr Kestrel::Core::MonoSingletonAttribute kMonoSingleton{"K_SDK"};
};
