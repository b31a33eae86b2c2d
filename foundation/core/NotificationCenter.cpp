/*
 * Delivers named notifications to registered callbacks. Registrations are kept in one list per
 * name, and a dispatch walks a copy of that list. Entry ids and a removal counter tell the running
 * dispatch which copied entries are still registered.
 */
#include "foundation/core/NotificationCenter.h"

#include <algorithm>

#include "engine/core/PerRun.h"

namespace Kestrel::SDK {

namespace {
engine::PerRun<std::unique_ptr<NotificationCenter>> m_Instance;
}

NotificationCenter& NotificationCenter::Instance() {
    if (!*m_Instance) *m_Instance = std::make_unique<NotificationCenter>();
    return **m_Instance;
}

void NotificationCenter::addObserver(NotificationAction action, const void* regTaget, NotificationName enumName) {
    // Ids only grow, so an owner that registers twice has two distinct entries, and both are
    // called.
    notifyDic[std::string(ToString(enumName))].push_back(NotCenterStruct{regTaget, std::move(action), m_NextId++});
}

void NotificationCenter::RemoveObserver(const void* regTaget) {
    for (auto& [name, list] : notifyDic) {
        auto end = std::remove_if(list.begin(), list.end(),
                                  [regTaget](const NotCenterStruct& e) { return e.regTaget == regTaget; });
        // The counter rises once for each list that lost entries. An emptied list stays in the
        // map.
        if (end != list.end()) {
            list.erase(end, list.end());
            ++m_Removals;
        }
    }
}

bool NotificationCenter::IsRegistered(const std::vector<NotCenterStruct>& list, uint64_t id) const {
    return std::any_of(list.begin(), list.end(), [id](const NotCenterStruct& e) { return e.id == id; });
}

void NotificationCenter::DoNotificationCenter(NotificationName enumName, const std::any& args) {
    const std::string key(ToString(enumName));
    auto it = notifyDic.find(key);
    if (it == notifyDic.end()) return;
    // Listeners may add or remove registrations (a text destroyed by another's refresh): walk a copy.
    const std::vector<NotCenterStruct> snapshot = it->second;
    const uint64_t removalsAtStart = m_Removals;
    for (const NotCenterStruct& entry : snapshot) {
        // The search by id runs only after some removal. Say listeners 1 and 2 are registered and
        // 1 removes the owner of 2: the counter changes, id 2 is not found, and 2 is skipped. If
        // that owner registers again at once it gets a new id, so it still waits for the next
        // dispatch.
        if (m_Removals != removalsAtStart && !IsRegistered(notifyDic[key], entry.id)) continue;
        if (entry.action) entry.action(args);
    }
}

size_t NotificationCenter::ObserverCount(NotificationName enumName) const {
    auto it = notifyDic.find(std::string(ToString(enumName)));
    return it == notifyDic.end() ? 0 : it->second.size();
}

}  // namespace Kestrel::SDK
