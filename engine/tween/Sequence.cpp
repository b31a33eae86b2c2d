/*
 * Forwards building calls to the shared SequenceCore and returns the handle so that calls can be
 * chained. On an inactive handle seq() is null and the call does nothing, without a warning. The
 * core's true or false result is dropped, so a refused addition does not break the chain.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : TweenControls<Sequence>(std::move(core)) {}

Sequence Sequence::Create() {
    auto core = std::make_shared<SequenceCore>();
    // The manager and the returned handle refer to the same core.
    TweenManager::Add(core);
    return Sequence(core);
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = seq()) s->Append(tween.core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = seq()) s->Join(tween.core());
    return *this;
}

Sequence& Sequence::Insert(double at, const Tween& tween) {
    if (auto* s = seq()) s->Insert(at, tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (auto* s = seq()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = seq()) s->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(double at, std::function<void()> callback) {
    if (auto* s = seq()) s->InsertCallback(at, std::move(callback));
    return *this;
}

}  // namespace engine
