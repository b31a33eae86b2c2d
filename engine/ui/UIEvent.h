#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Listeners added in code. Removing needs the token AddListener returned, since functions cannot
// be compared.
template <class... Args>
class UIEvent {
public:
    using Token = uint64_t;

    Token AddListener(std::function<void(Args...)> listener) {
        m_listeners.push_back({++m_lastToken, std::move(listener)});
        return m_lastToken;
    }
    void RemoveListener(Token token) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
            if (it->token == token) {
                m_listeners.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    // Listeners added or removed while invoking take effect from the next call.
    void Invoke(Args... args) {
        auto snapshot = m_listeners;
        for (auto& l : snapshot)
            if (l.fn) l.fn(args...);
    }

private:
    struct Listener {
        Token token;
        std::function<void(Args...)> fn;
    };
    std::vector<Listener> m_listeners;
    Token m_lastToken = 0;
};

}  // namespace engine
