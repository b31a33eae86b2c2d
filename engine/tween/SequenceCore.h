#pragma once
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// A timeline of tweens and callbacks placed at times. It owns what it holds: nested tweens are
// moved by the sequence only, and their start values are read when the play head first reaches
// them, so a tween placed after another on the same value starts where that one ended.
class SequenceCore : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Join(const std::shared_ptr<TweenCore>& tween);
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    bool AppendInterval(double seconds);
    bool AppendCallback(Callback callback);
    bool InsertCallback(double at, Callback callback);

    bool TargetsAlive() const override;

protected:
    void Render(int64_t loop, double from, double to, bool towardsEnd, bool fire) override;
    void Release() override;

private:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        Callback callback;
    };
    bool CanBuild(const char* what) const;
    bool Place(double at, const std::shared_ptr<TweenCore>& tween);
    void Add(Item item);
    double InnerAt(int64_t loop, double local) const;
    void MoveInner(double from, double to, bool forward, bool fire);

    std::vector<Item> m_items;  // by start time, in the order added among equals
    double m_lastPlacement = 0;
    double m_inner = 0;         // the inner play head
    bool m_zeroFired = false;   // callbacks at time 0 fired since the head last left 0
};

}  // namespace engine
