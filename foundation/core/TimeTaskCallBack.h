#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace Kestrel::Core {

// A timer callback that can be compared, which std::function cannot: copies of one callback are
// equal, callbacks made separately (even from the same function) are not. Keep the object to remove
// the task later.
class TimeTaskCallBack {
public:
    TimeTaskCallBack() = default;
    TimeTaskCallBack(std::nullptr_t) {}
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, TimeTaskCallBack> && std::is_invocable_v<F&>)
    TimeTaskCallBack(F f) : m_Fn(std::make_shared<const std::function<void()>>(std::move(f))) {}

    void operator()() const {
        if (*this) (*m_Fn)();
    }
    explicit operator bool() const { return m_Fn && *m_Fn; }
    bool operator==(const TimeTaskCallBack& other) const { return m_Fn == other.m_Fn; }

private:
    std::shared_ptr<const std::function<void()>> m_Fn;
};

}  // namespace Kestrel::Core
