#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/core/EventCenterName.h"

namespace K_SDK {

using EventAction = std::function<void(const std::any&)>;

// One registration. The owner only counts for its identity; the id stands in for pair equality,
// which std::function cannot give.
struct EventStruct {
    const void* regTaget = nullptr;
    EventAction action;
    uint64_t id = 0;
    bool removed = false;  // taken out while a send walks the list; swept when the last send ends
};

// The SDK layer's bus. Sends may come from the advert SDK's own thread: the lists are guarded by one
// lock, and listeners are called with it released. While any send walks a list, removals only mark
// their pairs, so no walk (on this thread or another) skips or repeats a listener.
class EventCenter {
public:
    static void AddEvent(const void* regTaget, const std::string& Name, EventAction action);
    static void AddEvent(const void* regTaget, EventCenterName Name, EventAction action);
    // Makes the pair the only listener of the name.
    static void SetEvent(const void* regTaget, const std::string& Name, EventAction action);
    static void SetEvent(const void* regTaget, EventCenterName Name, EventAction action);
    // Removes every pair of this owner (identity) under every name.
    static void RemoveEvent(const void* regTaget);
    // Calls the name's listeners in registration order; pairs without owner or action are dropped unheard.
    // A listener added during the send is reached in the same send. A listener's exception leaves the call.
    static void SendEvent(const std::string& Name, const std::any& args = {});
    static void SendEvent(EventCenterName Name, const std::any& args = {});

    // Listeners now registered under the name (no list counts as 0).
    static size_t ListenerCount(const std::string& Name);
    static bool HasList(const std::string& Name);
};

}  // namespace K_SDK
