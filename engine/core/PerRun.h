#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
// The player's reset list (Player.cpp). Adds `reset` under the list's lock unless `slot` already
// names an entry, so two threads' first uses register it once.
void RegisterRunReset(std::atomic<uint64_t>& slot, std::function<void()> reset);
void UnregisterRunReset(std::atomic<uint64_t>& slot);
}  // namespace detail

// State that lives as long as one player (one run). The first use registers its reset with the
// player's reset list (thread-safely); when the player is torn down the value returns to its
// initial value, or the given reset runs on it instead (to close what it holds, or to count runs).
// Meant for static storage: the registration holds `this` until the object is destroyed.
//
//     engine::PerRun<int> g_override{-1};
//     engine::PerRun<State> g_state{[] { return State{}; }, [](State& s) { s.Close(); s = {}; }};
template <class T>
class PerRun {
public:
    using Initialiser = std::function<T()>;
    using Reset = std::function<void(T&)>;

    // Starts value-initialised.
    PerRun() : PerRun(Initialiser([] { return T(); })) {}

    // Starts as a copy of `initial`.
    template <class U>
        requires(std::is_copy_constructible_v<T> && std::is_constructible_v<T, U &&> &&
                 !std::is_same_v<std::remove_cvref_t<U>, PerRun>)
    explicit PerRun(U&& initial) : PerRun(Initialiser([value = T(std::forward<U>(initial))] { return value; })) {}

    // Starts as `init()`; `reset`, when given, replaces "back to init()" at teardown.
    explicit PerRun(Initialiser init, Reset reset = {})
        : m_init(std::move(init)), m_reset(std::move(reset)), m_value(m_init()) {}

    ~PerRun() { detail::UnregisterRunReset(m_id); }
    PerRun(const PerRun&) = delete;
    PerRun& operator=(const PerRun&) = delete;

    T& get() {
        if (!m_id.load(std::memory_order_acquire)) Register();
        return m_value;
    }
    const T& get() const { return const_cast<PerRun*>(this)->get(); }
    T& operator*() { return get(); }
    const T& operator*() const { return get(); }
    T* operator->() { return &get(); }
    const T* operator->() const { return &get(); }

    // Whether a first use has registered the reset (for tests).
    bool registered() const { return m_id.load(std::memory_order_acquire) != 0; }

private:
    void Register() {
        detail::RegisterRunReset(m_id, [this] { ResetNow(); });
    }
    void ResetNow() {
        if (m_reset) {
            m_reset(m_value);
        } else if constexpr (std::is_move_assignable_v<T>) {
            m_value = m_init();
        }
    }

    Initialiser m_init;
    Reset m_reset;
    T m_value;
    std::atomic<uint64_t> m_id{0};
};

}  // namespace engine
