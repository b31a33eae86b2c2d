#pragma once
#include <functional>
#include <utility>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenMath.h"

namespace engine {

// A tween of one value reached through a getter and a setter. Neither is called once the
// target is gone, so they may hold plain pointers into the target.
template <class T>
class Tweener : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    Tweener(Getter getter, Setter setter, T endValue, double seconds)
        : m_get(std::move(getter)), m_set(std::move(setter)), m_to(endValue) {
        m_duration = seconds > 0 ? seconds : 0;
    }

    // Starts from this value instead of the one read when the tween first moves.
    void SetFrom(T from) {
        m_from = from;
        m_hasFrom = true;
    }
    const T& startValue() const { return m_start; }
    const T& endValue() const { return m_end; }

protected:
    void Startup() override {
        if (m_hasFrom)
            m_start = m_from;
        else if (m_get && TargetAlive())
            m_start = m_get();
        m_end = relative ? TweenMath<T>::Add(m_start, m_to) : m_to;
        AfterStartup();
    }
    virtual void AfterStartup() {}
    virtual T Value(float eased) const { return TweenMath<T>::Lerp(m_start, m_end, eased); }

    void Render(int64_t loop, double, double to, bool towardsEnd, bool) override {
        if (!m_set || !TargetAlive()) return;
        float t = m_duration > 0 ? static_cast<float>(MirrorLocal(loop, to) / m_duration) : (towardsEnd ? 1.f : 0.f);
        m_set(Value(Easing::Evaluate(ease, t)));
    }
    void Release() override {
        TweenCore::Release();
        m_get = nullptr;
        m_set = nullptr;
    }

    Getter m_get;
    Setter m_set;
    T m_to{};
    T m_from{};
    bool m_hasFrom = false;
    T m_start{};
    T m_end{};
};

}  // namespace engine
