#pragma once
#include <string>

namespace K_SDK {

// Messages from the native side: an object addressed by name or path ("K_SDK", "K_SDK/AdManager"),
// a method by name, one text argument. Only methods declared to the type registry can be reached.
// Sends may come from any thread; each is delivered on the main thread, in the order sent, to every
// enabled component on the object that declares the method.
class NativeMessages {
public:
    // Any thread: queued for the main thread.
    static void Send(const std::string& objectPath, const std::string& method, const std::string& arg);
    // Main thread: delivers at once; the number of components reached (0 when the object or method
    // is unknown, which is logged).
    static int Deliver(const std::string& objectPath, const std::string& method, const std::string& arg);

    // The native stand-in's sends are routed here from now on.
    static void ConnectNativeSide();
};

}  // namespace K_SDK
