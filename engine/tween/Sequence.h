#pragma once
#include <functional>
#include <memory>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"

namespace engine {

// A handle to a timeline of tweens. Build it before it first moves (later additions are refused
// with a warning); a tween added to it belongs to it and can no longer be played on its own.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    // A new, playing, empty sequence.
    static Sequence Create();

    // At the current end.
    Sequence& Append(const Tween& tween);
    // At the same time as the tween added last.
    Sequence& Join(const Tween& tween);
    // At a time from the sequence's start.
    Sequence& Insert(double at, const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double at, std::function<void()> callback);

    operator Tween() const { return Tween(m_core); }

private:
    explicit Sequence(std::shared_ptr<SequenceCore> core);
    SequenceCore* seq() const { return IsActive() ? static_cast<SequenceCore*>(m_core.get()) : nullptr; }
};

}  // namespace engine
