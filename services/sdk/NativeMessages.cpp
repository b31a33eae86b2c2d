/*
 * Carries native messages to scene objects. Send, installed as the native sender by
 * ConnectNativeSide, queues the message, and the main thread later runs Deliver, which finds the
 * object and calls the named method on it.
 */
#include "services/sdk/NativeMessages.h"

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/template/TypeRegistry.h"
#include "foundation/core/MonoSingleton.h"
#include "platform/native/AppUtils.h"

namespace K_SDK {

void NativeMessages::Send(const std::string& objectPath, const std::string& method, const std::string& arg) {
    // The strings are captured by value because the caller's references may be gone by the time
    // the queue runs; the target object is likewise looked up only then.
    engine::MainThreadQueue::Enqueue([objectPath, method, arg] { Deliver(objectPath, method, arg); });
}

int NativeMessages::Deliver(const std::string& objectPath, const std::string& method, const std::string& arg) {
    engine::GameObject* target = Kestrel::Core::MonoSingletonCreator::FindSceneObject(objectPath, false, false);
    if (!target) {
        engine::Debug::LogWarning("native message " + method + " found no object " + objectPath);
        return 0;
    }
    int reached = engine::TypeRegistry::SendMessage(target, method, engine::MethodArg(arg));
    if (reached == 0) engine::Debug::LogWarning("native message " + method + " has no receiver on " + objectPath);
    return reached;
}

void NativeMessages::ConnectNativeSide() { platform::AppUtils::SetMessageSender(&NativeMessages::Send); }

}  // namespace K_SDK
