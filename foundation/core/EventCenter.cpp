/*
 * Keeps a list of listeners per event name and calls them in registration order when that name is
 * sent. One mutex guards the registry, but it is released while a listener runs, so a listener may
 * itself register, remove or send. A removal during a send only flags entries, which keeps the
 * indexes of running sends valid; the last send to finish on that list erases them.
 */
#include "foundation/core/EventCenter.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/PerRun.h"


namespace K_SDK {

namespace {

struct EventList {
    std::vector<EventStruct> items;
    int sending = 0;  // sends now walking this list
    // Set when entries were flagged during a send, so EndSend knows there is something to erase.
    bool marked = false;
};

struct Registry {
    std::mutex mutex;
    // Lists are shared so that a send in flight keeps its list even if a reset drops the map.
    std::unordered_map<std::string, std::shared_ptr<EventList>> notifyDic;
    // Identifies a single registration, so that SendEvent can later drop exactly the entry it
    // copied.
    uint64_t nextId = 1;
};

Registry& TheRegistry() {
    // Never destroyed: the advert SDK's thread may still send while the process exits.
    static auto* registry = new engine::PerRun<Registry>{[] { return Registry{}; }, [](Registry& r) {
                                                             std::lock_guard<std::mutex> lock(r.mutex);
                                                             r.notifyDic.clear();
                                                         }};
    return **registry;
}

// The helpers below run with the registry's lock held.
EventList& ListOf(Registry& r, const std::string& name) {
    auto& list = r.notifyDic[name];
    // A new name starts with a null pointer, filled at once because the other functions
    // dereference it unchecked.
    if (!list) list = std::make_shared<EventList>();
    return *list;
}

// Erases at once when no send is walking the list, otherwise only flags the matches: erasing would
// shift later entries down and make a running send skip one.
template <class Pred>
void RemoveWhere(EventList& list, Pred pred) {
    if (list.sending == 0) {
        list.items.erase(std::remove_if(list.items.begin(), list.items.end(),
                                        [&](const EventStruct& e) { return e.removed || pred(e); }),
                         list.items.end());
        return;
    }
    for (auto& e : list.items)
        if (!e.removed && pred(e)) {
            e.removed = true;
            list.marked = true;
        }
}

void EndSend(EventList& list) {
    // With nested or parallel sends, only the last one to end may erase.
    if (--list.sending > 0 || !list.marked) return;
    list.items.erase(std::remove_if(list.items.begin(), list.items.end(), [](const EventStruct& e) { return e.removed; }),
                     list.items.end());
    list.marked = false;
}

void Append(const void* regTaget, const std::string& name, EventAction action, bool replace) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    EventList& list = ListOf(r, name);
    // Clearing and adding happen under one lock, so no send can find the list empty in between.
    if (replace) RemoveWhere(list, [](const EventStruct&) { return true; });
    list.items.push_back(EventStruct{regTaget, std::move(action), r.nextId++});
}

// Keeps the list's send count right when a listener throws.
class SendScope {
public:
    SendScope(Registry& r, std::shared_ptr<EventList> list) : m_registry(r), m_list(std::move(list)) {}
    // Takes the lock itself, so the scope must end while this thread does not hold it; the mutex
    // is not recursive.
    ~SendScope() {
        std::lock_guard<std::mutex> lock(m_registry.mutex);
        EndSend(*m_list);
    }
    // A copy would lower the count twice for one send.
    SendScope(const SendScope&) = delete;

private:
    Registry& m_registry;
    std::shared_ptr<EventList> m_list;
};

}  // namespace

void EventCenter::AddEvent(const void* regTaget, const std::string& Name, EventAction action) {
    Append(regTaget, Name, std::move(action), false);
}

void EventCenter::AddEvent(const void* regTaget, EventCenterName Name, EventAction action) {
    Append(regTaget, std::string(ToString(Name)), std::move(action), false);
}

void EventCenter::SetEvent(const void* regTaget, const std::string& Name, EventAction action) {
    Append(regTaget, Name, std::move(action), true);
}

void EventCenter::SetEvent(const void* regTaget, EventCenterName Name, EventAction action) {
    Append(regTaget, std::string(ToString(Name)), std::move(action), true);
}

void EventCenter::RemoveEvent(const void* regTaget) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Emptied lists stay in the map, so HasList still gives true for their names.
    for (auto& [name, list] : r.notifyDic)
        RemoveWhere(*list, [regTaget](const EventStruct& e) { return e.regTaget == regTaget; });
}

void EventCenter::SendEvent(const std::string& Name, const std::any& args) {
    Registry& r = TheRegistry();
    std::shared_ptr<EventList> list;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.notifyDic.find(Name);
        if (it == r.notifyDic.end()) return;
        list = it->second;
        // Raised under the same lock as the lookup, so a removal right afterwards already flags
        // instead of erasing.
        ++list->sending;
    }
    SendScope scope(r, list);
    std::vector<uint64_t> dead;
    // One pair is copied out under the lock at a time and the length is read again before each
    // step, so a listener that registers for this name is reached in this same send.
    for (size_t i = 0;; ++i) {
        EventStruct entry;
        {
            std::lock_guard<std::mutex> lock(r.mutex);
            if (i >= list->items.size()) break;
            if (list->items[i].removed) continue;
            // Copied because a listener may append to the list, which can move its items in
            // memory.
            entry = list->items[i];
        }
        // Runs without the lock. An entry with a null target or an empty action is noted for
        // removal instead.
        if (entry.regTaget && entry.action)
            entry.action(args);
        else
            dead.push_back(entry.id);
    }
    if (dead.empty()) return;
    // Declared after scope, so it is released before scope's destructor locks again.
    std::lock_guard<std::mutex> lock(r.mutex);
    // This send still counts, so the entries are flagged here and erased once the last send ends.
    for (uint64_t id : dead) RemoveWhere(*list, [id](const EventStruct& e) { return e.id == id; });
}

void EventCenter::SendEvent(EventCenterName Name, const std::any& args) { SendEvent(std::string(ToString(Name)), args); }

size_t EventCenter::ListenerCount(const std::string& Name) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.notifyDic.find(Name);
    if (it == r.notifyDic.end()) return 0;
    const auto& items = it->second->items;
    // Flagged entries may still be in the list during a send and are left out.
    return static_cast<size_t>(std::count_if(items.begin(), items.end(), [](const EventStruct& e) { return !e.removed; }));
}

bool EventCenter::HasList(const std::string& Name) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.notifyDic.count(Name) > 0;
}

}  // namespace K_SDK
