#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class C>
class TypeBuilder;
}

// Receives the native advert messages on the object "K_SDK/NativeCallBack" and turns them into
// events of the event centre.
class NativeCallBack : public engine::Behaviour {
public:
    // Null until made, and when no "K_SDK" object existed then.
    static NativeCallBack* Instance();
    // Makes the child "NativeCallBack" of the object "K_SDK" with this component; nothing without "K_SDK".
    static void Create();

    // Native messages (declared to the type registry).
    static void Reflect(engine::TypeBuilder<NativeCallBack>& t);
    void InterstitialClose(const std::string& arg);
    void RewardClose(const std::string& arg);
    void RewardCallBack(const std::string& arg);
    void InitCallBack(const std::string& arg);
    void AdLog(const std::string& arg);
};
