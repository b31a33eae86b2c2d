#include "services/sdk/NativeMessages.h"

#include <map>
#include <mutex>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Player.h"
#include "foundation/core/MonoSingleton.h"
#include "platform/native/AppUtils.h"

namespace K_SDK {

namespace {
struct Declared {
    std::string typeKey;
    NativeMessages::Receiver receiver;
};

// Declarations are made on the main thread, like deliveries; the lock only guards the table
// against a declaration racing a test's teardown.
std::mutex& TableMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::vector<Declared>>& Table() {
    static std::map<std::string, std::vector<Declared>> table;
    return table;
}
}  // namespace

void NativeMessages::DeclareReceiver(const std::string& method, const std::string& typeKey, Receiver receiver) {
    std::lock_guard<std::mutex> lock(TableMutex());
    auto& list = Table()[method];
    for (auto& d : list)
        if (d.typeKey == typeKey) return;  // a type declares each method once
    list.push_back({typeKey, std::move(receiver)});
}

void NativeMessages::Send(const std::string& objectPath, const std::string& method, const std::string& arg) {
    engine::MainThreadQueue::Enqueue([objectPath, method, arg] { Deliver(objectPath, method, arg); });
}

int NativeMessages::Deliver(const std::string& objectPath, const std::string& method, const std::string& arg) {
    engine::GameObject* target = Kestrel::Core::MonoSingletonCreator::FindSceneObject(objectPath, false, false);
    if (!target) {
        engine::Debug::LogWarning("native message " + method + " found no object " + objectPath);
        return 0;
    }
    std::vector<Declared> receivers;
    {
        std::lock_guard<std::mutex> lock(TableMutex());
        auto it = Table().find(method);
        if (it != Table().end()) receivers = it->second;
    }
    // A handler may add or remove components: walk a snapshot of weak handles.
    std::vector<engine::Ref<engine::Component>> components;
    for (auto& c : target->components()) components.emplace_back(c.get());
    int reached = 0;
    for (auto& ref : components) {
        engine::Component* component = ref.get();
        if (!component) continue;
        for (auto& d : receivers)
            if (d.receiver(component, arg)) {
                ++reached;
                break;
            }
    }
    if (reached == 0) engine::Debug::LogWarning("native message " + method + " has no receiver on " + objectPath);
    return reached;
}

void NativeMessages::ConnectNativeSide() {
    platform::AppUtils::SetMessageSender(&NativeMessages::Send);
}

}  // namespace K_SDK
