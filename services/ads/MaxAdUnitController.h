#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// What the two unit controllers share: the unit, the flags, the retry count and the listener
// lists. Its handlers run on the advert SDK's thread and its loads come from either thread.
class MaxAdUnitController : public std::enable_shared_from_this<MaxAdUnitController> {
public:
    using Token = size_t;
    virtual ~MaxAdUnitController() = default;

    std::string adUnitId;
    bool isInit = false;
    bool isSetAdId = false;
    std::atomic<int> retryAttempt{0};

    // Seconds before the reload after the given number of failed loads: 2, 4, ... 64, then 64.
    static float RetryDelay(int attempt);

    // Listeners are removed by the token their addition returned; 0 when refused.
    Token AddOnADDismissedEvent(std::function<void(const std::string&)> action);
    void RemoveOnADDismissedEvent(Token token);

protected:
    template <class F>
    struct ListenerList {
        std::vector<std::pair<Token, F>> items;
    };
    template <class F>
    Token Add(ListenerList<F>& list, F action) {
        if (!action || !CheckIsInitAndSetAdId()) return 0;
        std::lock_guard<std::mutex> lock(m_listenerLock);
        list.items.emplace_back(++m_nextToken, std::move(action));
        return m_nextToken;
    }
    template <class F>
    void Remove(ListenerList<F>& list, Token token) {
        if (!CheckIsInitAndSetAdId()) return;
        std::lock_guard<std::mutex> lock(m_listenerLock);
        std::erase_if(list.items, [&](const auto& p) { return p.first == token; });
    }
    // Listeners are called without the lock, so one may add another.
    template <class F, class... Args>
    void Call(const ListenerList<F>& list, const Args&... args) {
        std::vector<std::pair<Token, F>> copy;
        {
            std::lock_guard<std::mutex> lock(m_listenerLock);
            copy = list.items;
        }
        for (auto& [_, f] : copy) f(args...);
    }

    virtual bool CheckIsInitAndSetAdId() = 0;
    // The shared test behind CheckIsInitAndSetAdId, logging the controller's own message.
    bool CheckInitAndAdId(const char* notInitLog, const char* noAdIdLog) const;
    void StoreAdId(const std::string& unit);
    virtual void Load() = 0;
    void OnLoaded();
    // Counts the failure and hands a delayed reload to the main thread.
    void OnLoadFailed();
    void OnDismissed(const std::string& unit);

    ListenerList<std::function<void(const std::string&)>> OnADDismissedEventL;

private:
    std::mutex m_listenerLock;
    Token m_nextToken = 0;
};
