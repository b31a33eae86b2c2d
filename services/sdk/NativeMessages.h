#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace K_SDK {

// Messages from the native side: an object addressed by name or path ("K_SDK", "K_SDK/AdManager"),
// a method by name, one text argument. Only methods declared here can be reached. Sends may come from
// any thread; each is delivered on the main thread, in the order sent, to every component on the
// object whose type declares the method.
class NativeMessages {
public:
    using Receiver = std::function<bool(engine::Component*, const std::string&)>;

    template <class T>
    static void Declare(const std::string& method, void (T::*handler)(const std::string&)) {
        DeclareReceiver(method, typeid(T).name(), [handler](engine::Component* target, const std::string& arg) {
            auto* typed = dynamic_cast<T*>(target);
            if (!typed) return false;
            (typed->*handler)(arg);
            return true;
        });
    }

    // Any thread: queued for the main thread.
    static void Send(const std::string& objectPath, const std::string& method, const std::string& arg);
    // Main thread: delivers at once; the number of components reached (0 when the object or method
    // is unknown, which is logged).
    static int Deliver(const std::string& objectPath, const std::string& method, const std::string& arg);

    // The native stand-in's sends are routed here from now on.
    static void ConnectNativeSide();

private:
    static void DeclareReceiver(const std::string& method, const std::string& typeKey, Receiver receiver);
};

}  // namespace K_SDK
