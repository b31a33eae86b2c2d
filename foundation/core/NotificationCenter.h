#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/core/NotificationName.h"

namespace Kestrel::SDK {

using NotificationAction = std::function<void(const std::any&)>;

struct NotCenterStruct {
    const void* regTaget = nullptr;
    NotificationAction action;
    uint64_t id = 0;
};

// The game's bus (main thread only). Listeners are called in registration order, with no null test.
class NotificationCenter {
public:
    static NotificationCenter& Instance();

    void addObserver(NotificationAction action, const void* regTaget, NotificationName enumName);
    // Removes every pair of this owner (identity) under every name.
    void RemoveObserver(const void* regTaget);
    // Walks the listeners registered when the dispatch began: one removed meanwhile is not called,
    // one added meanwhile is first called by the next dispatch.
    void DoNotificationCenter(NotificationName enumName, const std::any& args = {});

    size_t ObserverCount(NotificationName enumName) const;

private:
    bool IsRegistered(const std::vector<NotCenterStruct>& list, uint64_t id) const;

    std::unordered_map<std::string, std::vector<NotCenterStruct>> notifyDic;
    uint64_t m_NextId = 1;
    uint64_t m_Removals = 0;  // bumped by every removal, so a dispatch knows when to look again
};

}  // namespace Kestrel::SDK
