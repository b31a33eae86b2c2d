/*
 * Drives tweens and sequences frame by frame and checks values, callbacks and lifetimes at chosen
 * moments. The helpers build tweens that read and write the fields of a Box through lambdas, and
 * the fixture supplies two fresh boxes per test. A tween moves only when a frame is stepped, apart
 * from calls such as Complete, Rewind and Restart, which write at once. Frames last 1/60 s unless
 * Advance sets another step, so 30 frames are half a second. Time scale is shared engine state,
 * and the test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

using engine::Color;
using engine::Ease;
using engine::Easing;
using engine::GameObject;
using engine::LoopType;
using engine::RotateMode;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

namespace {

// A stand-in for a UI element: a few tweenable values and a count of writes.
class Box : public engine::Behaviour {
public:
    float x = 0, y = 0, z = 0, angle = 0;
    Vector2 pos;
    Vector3 scale{1, 1, 1};
    Color color = Color::white();
    int writes = 0;
};

// Linear by default, so that expected values are plain fractions of the way. This is the one
// helper that counts writes, which shows how many frames really moved the box.
Tween MoveX(Box* b, float to, double seconds, Ease ease = Ease::Linear) {
    return Tweens::To(b, [b] { return b->x; }, [b](float v) { b->x = v; ++b->writes; }, to, seconds).SetEase(ease);
}
Tween MoveY(Box* b, float to, double seconds) {
    return Tweens::To(b, [b] { return b->y; }, [b](float v) { b->y = v; }, to, seconds).SetEase(Ease::Linear);
}
Tween MoveZ(Box* b, float to, double seconds) {
    return Tweens::To(b, [b] { return b->z; }, [b](float v) { b->z = v; }, to, seconds).SetEase(Ease::Linear);
}
Tween Turn(Box* b, float to, double seconds, RotateMode mode) {
    return Tweens::Rotate(b, [b] { return b->angle; }, [b](float v) { b->angle = v; }, to, seconds, mode)
        .SetEase(Ease::Linear);
}

class Tweening : public testing_support::TestWorld {
protected:
    void SetUp() override {
        // The world has to be set up before objects are created in it.
        TestWorld::SetUp();
        box = GameObject::Create("Box")->AddComponent<Box>();
        other = GameObject::Create("Other")->AddComponent<Box>();
    }
    // Runs frames of uneven length that add up to exactly `seconds`.
    void Advance(double seconds, const std::vector<double>& pattern) {
        double left = seconds;
        // The margin swallows what rounding leaves after the subtractions, which would otherwise
        // cost one more, nearly empty frame.
        for (size_t i = 0; left > 1e-12; ++i) {
            // The last step is cut to fit: 0.5 s with a pattern of 0.2 gives steps of 0.2, 0.2 and
            // 0.1. The pattern starts over with each call.
            double step = std::min(pattern[i % pattern.size()], left);
            clock().SetStep(step);
            Step();
            left -= step;
        }
        // Back to the even frame that Step(30) and the like count on.
        clock().SetStep(1.0 / 60.0);
    }
    Box* box = nullptr;
    Box* other = nullptr;
};

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on Linear being first and InOutBounce last. An ease
    // added after that is not covered until the bound is moved.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        auto ease = static_cast<Ease>(e);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 0), 0);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1), 1);
        // Times outside 0 to 1 are held to the ends, also for the eases that overshoot in between.
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, -0.5f), 0);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1.5f), 1);
    }
}

TEST(Easing, MidValues) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
    };
    // For an in-out ease both halves are sampled: InOutQuad gives 2 * 0.25 * 0.25 = 0.125 at 0.25,
    // and 1 - 0.125 = 0.875 at 0.75.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5);
    }
    // Out-back overshoots the end before settling.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.f);
}

TEST_F(Tweening, FloatTweenRunsFromTheNextFrameToItsEndAndIsKilled) {
    int completed = 0;
    Tween t = MoveX(box, 10, 1.0).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(box->writes, 0);  // nothing moves before a frame passes
    Step(30);
    EXPECT_NEAR(box->x, 5, 1e-4);
    // This makes 59 frames, one short of the full second, so an end that comes a frame early is
    // caught here.
    Step(29);
    EXPECT_EQ(completed, 0);
    Step();
    EXPECT_FLOAT_EQ(box->x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    Step(10);
    EXPECT_EQ(completed, 1);
    // One write for each of the 60 frames and none in the ten that follow, so the killed tween has
    // really let go of the box.
    EXPECT_EQ(box->writes, 60);
}

TEST_F(Tweening, TweenMadeDuringAFrameStartsWithTheNextOne) {
    struct Starter : engine::Behaviour {
        Box* target = nullptr;
        void Start() override { MoveX(target, 1, 1.0); }
    };
    // Start runs in the next frame, not inside AddComponent, so there is still time to hand over
    // the target here.
    GameObject::Create("Starter")->AddComponent<Starter>()->target = box;
    Step();  // Start runs and makes the tween; this frame's time was before it existed
    EXPECT_EQ(box->x, 0);
    Step(30);
    EXPECT_NEAR(box->x, 0.5, 1e-4);
}

TEST_F(Tweening, DefaultEaseAndEveryValueType) {
    // No ease is set on this one, on purpose: it is what checks the default. The others are
    // linear, so half time is half way.
    Tweens::To(box, [this] { return box->x; }, [this](float v) { box->x = v; }, 8.f, 1.0);
    Tweens::To(box, [this] { return box->pos; }, [this](Vector2 v) { box->pos = v; }, Vector2(10, -20), 1.0)
        .SetEase(Ease::Linear);
    Tweens::To(box, [this] { return box->scale; }, [this](Vector3 v) { box->scale = v; }, Vector3(0, 0, 0), 1.0)
        .SetEase(Ease::Linear);
    Tweens::To(box, [this] { return box->color; }, [this](Color c) { box->color = c; }, Color(1, 0, 0, 0), 1.0)
        .SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(box->x, 6, 1e-4);  // out-quad: three quarters of the way at half time
    EXPECT_NEAR(box->pos.x, 5, 1e-4);
    EXPECT_NEAR(box->pos.y, -10, 1e-4);
    EXPECT_NEAR(box->scale.z, 0.5, 1e-4);
    EXPECT_NEAR(box->color.g, 0.5, 1e-4);
    EXPECT_NEAR(box->color.a, 0.5, 1e-4);
    Step(30);
    // The ends are compared exactly, since the last frame has to write the target itself and not a
    // sum of steps close to it.
    EXPECT_EQ(box->x, 8);
    EXPECT_EQ(box->pos, Vector2(10, -20));
    EXPECT_EQ(box->scale, Vector3(0, 0, 0));
    EXPECT_EQ(box->color, Color(1, 0, 0, 0));
}

TEST_F(Tweening, ExplicitStartRelativeEndAndStartReadWhenFirstMoving) {
    box->x = 100;
    // The start is given, so no getter is passed: from 2 to 4 is 3 at half time, whatever y held
    // before.
    Tweens::FromTo(box, [this](float v) { box->y = v; }, 2.f, 4.f, 1.0).SetEase(Ease::Linear);
    MoveX(box, 5, 1.0).SetRelative();
    box->x = 200;  // the start is read at the first move, not at creation
    Step(30);
    EXPECT_NEAR(box->y, 3, 1e-4);
    // A relative end is added to the start once that is read: 200 + 5 = 205, and half way is
    // 202.5. With the start taken at creation it would be 102.5.
    EXPECT_NEAR(box->x, 202.5, 1e-3);
    Step(30);
    EXPECT_EQ(box->x, 205);
}

TEST_F(Tweening, RotationShortWayOrFullTurns) {
    // Fast takes the shorter way round and does not wrap the result: 350 to 10 is 20 degrees
    // onward and ends at 370, and 0 to 270 goes back to -90. FastBeyond360 takes the number as it
    // stands, so 720 is two full turns. When relative it is added to the start: 30 - 360 = -330.
    struct Case {
        RotateMode mode;
        bool relative;
        float start, to, half, end;
    } cases[] = {
        {RotateMode::Fast, false, 0, 270, -45, -90},
        {RotateMode::Fast, false, 350, 10, 360, 370},
        {RotateMode::FastBeyond360, false, 0, -360, -180, -360},
        {RotateMode::FastBeyond360, true, 30, -360, -150, -330},
        {RotateMode::FastBeyond360, false, 0, 720, 360, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        box->angle = c.start;
        Turn(box, c.to, 1.0, c.mode).SetRelative(c.relative);
        // The half-time value is what tells the direction of the turn. The end value alone could
        // be reached by a jump.
        Step(30);
        EXPECT_NEAR(box->angle, c.half, 1e-3);
        Step(30);
        EXPECT_NEAR(box->angle, c.end, 1e-3);
    }
}

TEST_F(Tweening, SequenceTimingWithAppendJoinInsertIntervalAndCallback) {
    struct Check {
        double at;
        float x, y, z;
        bool called;
    };
    // At 1.5 the second move is half way from 1 to 3, so x is 2. At 2.25 the interval is running
    // and nothing moves. The callback sits at the very end, at 2.5.
    const std::vector<Check> checks = {
        {0.25, 0.25f, 0.5f, 0.0f, false}, {0.5, 0.5f, 1.0f, 0.5f, false},  {1.0, 1.0f, 1.0f, 1.0f, false},
        {1.5, 2.0f, 1.0f, 1.0f, false},   {2.25, 3.0f, 1.0f, 1.0f, false}, {2.5, 3.0f, 1.0f, 1.0f, true},
    };
    // The uneven pattern makes frames jump over borders. From 0.5 on they end at 0.513, 0.563 and
    // 0.763, so the third passes the end of z at 0.75, and z must still land on 1.
    const std::vector<std::vector<double>> clocks = {{1.0 / 60.0}, {0.013, 0.05, 0.2, 0.001, 0.031}};
    for (const auto& pattern : clocks) {
        SCOPED_TRACE(pattern.size());
        // The first pass leaves the box at its end values, and the new moves take their starts
        // from whatever the box holds.
        box->x = box->y = box->z = 0;
        int called = 0;
        bool complete = false;
        Sequence s = Sequence::Create()
                         .Append(MoveX(box, 1, 1.0))    // 0 .. 1
                         .Join(MoveY(box, 1, 0.5))      // 0 .. 0.5
                         .Append(MoveX(box, 3, 1.0))    // 1 .. 2, from where the first move ended
                         .Insert(0.25, MoveZ(box, 1, 0.5))  // 0.25 .. 0.75
                         .AppendInterval(0.5)
                         .AppendCallback([&] { ++called; })
                         .OnComplete([&] { complete = true; });
        // Appended parts add up to 1 + 1 + 0.5. The joined and inserted moves end earlier than
        // that and add nothing.
        EXPECT_DOUBLE_EQ(s.Duration(), 2.5);
        double now = 0;
        for (const auto& c : checks) {
            Advance(c.at - now, pattern);
            now = c.at;
            SCOPED_TRACE(c.at);
            EXPECT_NEAR(box->x, c.x, 1e-4);
            EXPECT_NEAR(box->y, c.y, 1e-4);
            EXPECT_NEAR(box->z, c.z, 1e-4);
            EXPECT_EQ(called, c.called ? 1 : 0);
        }
        EXPECT_TRUE(complete);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(Tweening, LoopsRestartAndYoyoWithTheirCallbacks) {
    // The end of the last loop counts as a step as well, so three finished loops give 3 step
    // callbacks and one completion. On a yoyo's way back the value is mirrored: 1.25 s is a
    // quarter into the second leg, at 0.75.
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        double at;
        float x;
        int stepCompletes;
        bool complete;
    } cases[] = {
        {"restart mid second loop", 3, LoopType::Restart, 1.25, 0.25f, 1, false},
        {"restart finished", 3, LoopType::Restart, 3.5, 1.0f, 3, true},
        {"yoyo on the way back", 2, LoopType::Yoyo, 1.25, 0.75f, 1, false},
        {"yoyo finished at the start", 2, LoopType::Yoyo, 2.5, 0.0f, 2, true},
        {"endless yoyo third leg", -1, LoopType::Yoyo, 2.5, 0.5f, 2, false},
        {"endless restart after many", -1, LoopType::Restart, 10.25, 0.25f, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box->x = 0;
        int steps = 0, completes = 0;
        Tween t = MoveX(box, 1, 1.0)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        StepSeconds(c.at);
        EXPECT_NEAR(box->x, c.x, 1e-4);
        EXPECT_EQ(steps, c.stepCompletes);
        EXPECT_EQ(completes, c.complete ? 1 : 0);
        EXPECT_EQ(t.IsActive(), !c.complete);
        // The endless cases are still running here, and would go on writing x during the next
        // case.
        t.Kill();
    }
}

TEST_F(Tweening, LeftoverFrameTimeRunsIntoTheNextLoop) {
    // 0.35 s loops on 1/60 s frames: loop ends fall between frames. After 1 s the tween is
    // 0.3 s into its third loop, not behind by the parts of frames lost at each loop end.
    Tween t = MoveX(box, 1, 0.35).SetLoops(-1);
    Step(60);
    // 1 s holds two loops of 0.35 s, which take 0.7 s and leave 0.3 s for the third.
    EXPECT_EQ(t.CompletedLoops(), 2);
    EXPECT_NEAR(box->x, 0.3f / 0.35f, 1e-4);
    Step(60 * 59);  // one minute in all
    // 171 loops take 59.85 s, which leaves 0.15 s of the minute, so x is about 0.43. Losing even a
    // small part of a frame at each loop end would add up to a wrong loop count here.
    EXPECT_EQ(t.CompletedLoops(), 171);
    EXPECT_NEAR(box->x, (60.0 - 171 * 0.35) / 0.35, 1e-3);
}

TEST_F(Tweening, PauseAndResumeMidTween) {
    int plays = 0, pauses = 0;
    Tween t = MoveX(box, 1, 1.0).OnPlay([&] { ++plays; }).OnPause([&] { ++pauses; });
    Step(30);
    EXPECT_EQ(plays, 1);
    t.Pause();
    // The callback has already run when Pause returns; no frame is needed.
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(t.IsPlaying());
    Step(100);
    EXPECT_NEAR(box->x, 0.5, 1e-4);
    t.Play();
    Step(15);
    // OnPlay is heard at the first start and again on resuming. The 100 paused frames are not made
    // up: 15 more frames bring x from 0.5 to 0.75.
    EXPECT_EQ(plays, 2);
    EXPECT_NEAR(box->x, 0.75, 1e-4);
    Step(15);
    EXPECT_FLOAT_EQ(box->x, 1);
}

TEST_F(Tweening, CreatedPausedAndKeptThenPlayedBothWays) {
    int completes = 0, rewinds = 0;
    Tween t = MoveX(box, 1, 1.0)
                  .SetAutoKill(false)
                  .Pause()
                  .OnComplete([&] { ++completes; })
                  .OnRewind([&] { ++rewinds; });
    Step(10);
    EXPECT_EQ(box->x, 0);
    t.PlayForward();
    Step(60);
    EXPECT_EQ(box->x, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsActive());  // kept
    // Reaching the end of a kept tween stops it but leaves the handle usable, which the backward
    // play below depends on.
    EXPECT_FALSE(t.IsPlaying());

    t.PlayBackwards();
    Step(30);
    EXPECT_NEAR(box->x, 0.5, 1e-4);
    EXPECT_TRUE(t.IsBackwards());
    Step(30);
    EXPECT_EQ(box->x, 0);
    // Getting back to the start by playing backwards is reported as a rewind, and the tween stops
    // there without being killed.
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(t.IsPlaying());

    // Asked to play to the end it stands at, it answers at once.
    t.PlayBackwards();
    // It already stands at the start, so nothing moves, yet the callback is heard again without a
    // frame being stepped.
    EXPECT_EQ(rewinds, 2);
    t.Complete();
    EXPECT_EQ(completes, 2);
    t.PlayForward();
    // PlayForward at the end reports completion once more. Complete does not do so when the tween
    // is already there, as the next test shows.
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(box->x, 1);
}

TEST_F(Tweening, CompleteRewindRestartAndKill) {
    int completes = 0, rewinds = 0;
    Tween kept = MoveX(box, 4, 1.0).SetAutoKill(false).OnComplete([&] { ++completes; }).OnRewind([&] { ++rewinds; });
    Step(30);
    kept.Complete();
    EXPECT_EQ(box->x, 4);
    EXPECT_EQ(completes, 1);
    kept.Complete();  // already there
    EXPECT_EQ(completes, 1);
    kept.Rewind();
    EXPECT_EQ(box->x, 0);
    EXPECT_EQ(rewinds, 1);
    Step(10);
    EXPECT_EQ(box->x, 0);  // rewound tweens are paused
    kept.Restart();
    Step(30);
    EXPECT_NEAR(box->x, 2, 1e-4);
    // A plain Kill leaves the value where it was, at 2, and does not report completion.
    kept.Kill();
    Step(30);
    EXPECT_NEAR(box->x, 2, 1e-4);
    EXPECT_FALSE(kept.IsActive());
    kept.Complete();  // nothing on a killed tween
    EXPECT_EQ(completes, 1);

    int otherCompletes = 0;
    Tween killed = MoveY(other, 3, 1.0).OnComplete([&] { ++otherCompletes; });
    Step(10);
    // With true the tween is first brought to its end, callback included, and then killed.
    killed.Kill(true);
    EXPECT_EQ(other->y, 3);
    EXPECT_EQ(otherCompletes, 1);

    Tween endless = MoveZ(other, 1, 1.0).SetLoops(-1);
    Step(30);
    // An endless tween has no final value, so the call changes nothing and it plays on.
    endless.Complete();  // no end to go to
    EXPECT_TRUE(endless.IsPlaying());
}

TEST_F(Tweening, CallbacksCanBeReplacedAndRemoved) {
    std::vector<std::string> heard;
    Tween a = MoveX(box, 1, 0.5).OnComplete([&] { heard.push_back("first"); });
    // There is one completion callback per tween: setting it again replaces the first, and null
    // takes it away.
    a.OnComplete([&] { heard.push_back("second"); });
    Tween b = MoveY(box, 1, 0.5).OnComplete([&] { heard.push_back("removed"); });
    b.OnComplete(nullptr);
    StepSeconds(1);
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
}

TEST_F(Tweening, CompletionCallbackMayRestartItsOwnTween) {
    int completes = 0;
    Tween t = MoveX(box, 1, 0.5);
    // The lambda holds its own copy of the handle, which still refers to the same tween. It is
    // mutable because the captured copy would otherwise be const inside the lambda.
    t.OnComplete([&completes, t]() mutable {
        if (++completes < 3) t.Restart();
    });
    StepSeconds(5);
    // The automatic kill has to give way when the callback has restarted the tween. Three runs of
    // 0.5 s fit well into 5 s, and after the third nobody restarts it, so it is killed.
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(box->x, 1);
}

TEST_F(Tweening, CompleteOrKillEveryTweenOfATarget) {
    int completes = 0;
    MoveX(box, 1, 1.0).OnComplete([&] { ++completes; });
    MoveY(box, 2, 1.0).OnComplete([&] { ++completes; });
    MoveZ(box, 1, 1.0).SetLoops(-1);  // no end: left running
    MoveX(other, 1, 1.0);
    Step(6);
    // The result counts the tweens that were completed. The endless one is passed over, so the box
    // is still being tweened until Kill removes that last one.
    EXPECT_EQ(Tweens::Complete(box), 2);
    EXPECT_EQ(box->x, 1);
    EXPECT_EQ(box->y, 2);
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(engine::TweenManager::IsTweening(box));
    EXPECT_EQ(Tweens::Kill(box), 1);
    EXPECT_FALSE(engine::TweenManager::IsTweening(box));
    Step(6);
    // The tween on the other box was left alone by both calls: 12 frames of 60 are 0.2.
    EXPECT_NEAR(other->x, 0.2, 1e-4);
}

TEST_F(Tweening, TweenDiesWithItsTarget) {
    int completes = 0;
    Tween plain = MoveX(box, 1, 1.0).OnComplete([&] { ++completes; });
    Tween paused = MoveY(box, 1, 1.0).Pause();
    // The sequence first moves the other box and comes to the doomed one in its second half.
    // Losing that one target has to end the whole sequence, without a completion callback.
    Sequence seq = Sequence::Create().Append(MoveX(other, 1, 0.5)).Append(MoveY(box, 1, 0.5)).OnComplete([&] {
        ++completes;
    });
    Step(30);
    const int writes = box->writes;
    GameObject::Destroy(box->gameObject());  // gone at the end of this frame
    Step();
    box = nullptr;  // the component is freed; only the tweens' own checks may save us now
    Step(120);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(plain.IsActive());
    EXPECT_FALSE(paused.IsActive());
    EXPECT_FALSE(seq.IsActive());
    // Shows that the plain tween was really moving the box before the object was destroyed.
    EXPECT_GE(writes, 30);
    // The paused tween takes no part in the frames' movement, but it has to be cleared out too and
    // not kept for good.
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
}

TEST_F(Tweening, TargetAlreadyDestroyedIsNeverTouched) {
    GameObject::Destroy(box->gameObject());
    Tween t = MoveX(box, 1, 1.0);  // destruction is queued: the pointer is still valid this frame
    Step(3);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweening, ScaledAndUnscaledTime) {
    Tween scaled = MoveX(box, 1, 1.0);
    Tween real = MoveY(box, 1, 1.0).SetUnscaled(true);
    engine::Time::SetTimeScale(0);
    // At scale 0 the frames still pass, but scaled time stands still, so only the unscaled tween
    // moves.
    Step(30);
    EXPECT_EQ(box->x, 0);
    EXPECT_NEAR(box->y, 0.5, 1e-4);
    engine::Time::SetTimeScale(2);
    // 15 frames are 0.25 s of real time and 0.5 s at scale 2, so x gains 0.5 and y gains 0.25.
    Step(15);
    EXPECT_NEAR(box->x, 0.5, 1e-4);
    EXPECT_NEAR(box->y, 0.75, 1e-4);
    // The scale is global and would change the speed of whatever runs afterwards.
    engine::Time::SetTimeScale(1);
}

TEST_F(Tweening, StartDelayCarriesTheFrameRemainderAndKillRemovesAWaitingTween) {
    MoveX(box, 1, 1.0).SetDelay(0.25);
    Tween waiting = MoveY(box, 1, 1.0).SetDelay(3);
    Advance(0.3, {0.3});
    // A single frame of 0.3 s uses up the delay of 0.25 s and puts the remaining 0.05 s into the
    // move. Starting on the frame after would leave x at 0.
    EXPECT_NEAR(box->x, 0.05, 1e-5);
    waiting.Kill();
    // Well past the 3 s delay, so a waiting tween that outlived its Kill would have moved y by
    // now.
    StepSeconds(4);
    EXPECT_EQ(box->y, 0);
    EXPECT_EQ(box->x, 1);
}

// Restart and Rewind wait out the start delay again only when asked to; a rewind that moves
// nothing says nothing; a finished tween kept alive does not play again by Play.
TEST_F(Tweening, RestartAndRewindTakeTheDelayOnlyWhenAskedAndAFinishedTweenStaysFinished) {
    int rewinds = 0, plays = 0;
    Tween t = MoveX(box, 10, 1.0).SetDelay(0.5).SetAutoKill(false).OnRewind([&] { ++rewinds; }).OnPlay([&] { ++plays; });
    t.Rewind();
    EXPECT_EQ(rewinds, 0) << "it had not moved";
    t.Play();
    // 0.5 s of delay and 1 s of movement, which brings it exactly to the end.
    StepSeconds(1.5);
    ASSERT_EQ(box->x, 10);
    // Taken as a snapshot, so the check is that Play adds no further call, whatever the count is
    // by then.
    const int playsAtEnd = plays;
    t.Play();
    EXPECT_FALSE(t.IsPlaying());
    Step(5);
    EXPECT_EQ(plays, playsAtEnd);

    t.Restart(false);
    StepSeconds(0.5);
    EXPECT_NEAR(box->x, 5, 1e-3) << "no delay this time";
    t.Restart(true);
    StepSeconds(0.5);
    // After a restart with the delay the value is back at the start while the tween waits, and the
    // movement begins only after this half second.
    EXPECT_EQ(box->x, 0) << "the delay again";
    StepSeconds(0.5);
    EXPECT_NEAR(box->x, 5, 1e-3);

    t.Rewind(false);
    // Still the first one: neither of the two restarts above was reported as a rewind.
    EXPECT_EQ(rewinds, 1);
    EXPECT_EQ(box->x, 0);
    t.Play();
    StepSeconds(0.5);
    EXPECT_NEAR(box->x, 5, 1e-3) << "rewound without the delay";
}

TEST_F(Tweening, RewindableSequencePlaysForwardAndBackwards) {
    // Two moves at delays, kept and paused: played forward, then back to the start.
    int rewinds = 0, completes = 0;
    Sequence s = Sequence::Create()
                     .Insert(0.0, MoveX(box, 10, 1.0))
                     .Insert(0.5, MoveY(box, 20, 1.0))
                     .SetAutoKill(false)
                     .Pause()
                     .OnRewind([&] { ++rewinds; })
                     .OnComplete([&] { ++completes; });
    Step(10);
    EXPECT_EQ(box->x, 0);
    s.PlayForward();
    StepSeconds(1.5);
    EXPECT_EQ(box->x, 10);
    EXPECT_EQ(box->y, 20);
    EXPECT_EQ(completes, 1);
    s.PlayBackwards();
    // Half way back the sequence stands at 0.75 s. There x is 7.5, and y, which began at 0.5 s, is
    // a quarter of the way at 5.
    StepSeconds(0.75);
    EXPECT_NEAR(box->x, 7.5, 1e-3);
    EXPECT_NEAR(box->y, 5, 1e-3);
    StepSeconds(0.75);
    EXPECT_EQ(box->x, 0);
    EXPECT_EQ(box->y, 0);
    EXPECT_EQ(rewinds, 1);
    // The start values have to survive the trip there and back, so that the second run forward
    // gives the same result as the first.
    s.PlayForward();
    StepSeconds(1.5);
    EXPECT_EQ(box->y, 20);
    EXPECT_EQ(completes, 2);
}

TEST_F(Tweening, RestartingSequenceResetsStartValuesEachLoop) {
    // A relative quarter turn and a move, looped from the start: every loop begins from the
    // values the sequence first started with, and the callback at 0 fires every loop.
    int atStart = 0, loops = 0;
    box->angle = 10;
    Sequence s = Sequence::Create()
                     .InsertCallback(0, [&] { ++atStart; })
                     .Append(Turn(box, -90, 1.0, RotateMode::FastBeyond360).SetRelative())
                     .Insert(0.5, MoveX(box, 5, 0.5))
                     .SetLoops(-1)
                     .OnStepComplete([&] { ++loops; });
    StepSeconds(0.5);
    // Half of a -90 turn from 10 is 10 - 45 = -35. The move of x starts at this very moment and
    // has not changed it yet.
    EXPECT_NEAR(box->angle, -35, 1e-3);
    EXPECT_EQ(box->x, 0);
    StepSeconds(1.0);
    // Half way through the second loop the angle is the same again. If the relative turn were
    // added to where the last loop ended, it would be 10 - 90 - 45 = -125.
    EXPECT_NEAR(box->angle, -35, 1e-3);
    EXPECT_EQ(box->x, 0);
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(atStart, 2);
    StepSeconds(0.25);
    EXPECT_NEAR(box->x, 2.5, 1e-3);
    s.Restart();
    // No frame is stepped after Restart, so the start values must have been written by the call
    // itself.
    EXPECT_NEAR(box->angle, 10, 1e-3);  // start values at once
    EXPECT_EQ(box->x, 0);
}

TEST_F(Tweening, ZeroLengthStepsInASequenceAndTheirRewind) {
    box->angle = 5;
    Sequence s = Sequence::Create()
                     .Append(Turn(box, 45, 0, RotateMode::FastBeyond360))
                     .Append(MoveX(box, 1, 1.0))
                     .Append(Turn(box, 90, 0, RotateMode::FastBeyond360))
                     .SetAutoKill(false);
    Step();
    // A step of no length still has to write its end value when the sequence passes it, although
    // no time is spent in it.
    EXPECT_EQ(box->angle, 45);
    StepSeconds(0.5);
    EXPECT_EQ(box->angle, 45);
    StepSeconds(0.5);
    EXPECT_EQ(box->angle, 90);
    EXPECT_TRUE(s.IsComplete());
    s.Rewind();
    // The two turns must be undone last first. The second one started from 45, so putting the
    // starts back in playing order would leave the angle at 45 and not 5.
    EXPECT_EQ(box->angle, 5);
    EXPECT_EQ(box->x, 0);
}

TEST_F(Tweening, YoyoTweenEndOfFirstLoopCallback) {
    // A bucket lowered and raised: two loops there and back; something happens at the bottom.
    box->y = 0;
    std::vector<float> atStep;
    Tweens::To(box, [this] { return box->y; }, [this](float v) { box->y = v; }, -70.f, 0.5)
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { atStep.push_back(box->y); });
    StepSeconds(1.5);
    ASSERT_EQ(atStep.size(), 2u);
    // The value at the end of the leg is written before the callback is called, so the callback
    // sees the turning point exactly.
    EXPECT_EQ(atStep[0], -70);
    EXPECT_EQ(atStep[1], 0);
}

TEST_F(Tweening, SequenceRefusesLateChangesAndOwnsItsTweens) {
    Tween inner = MoveX(box, 1, 1.0);
    Sequence s = Sequence::Create().Append(inner);
    // Once appended, the tween's own handle cannot hold it back: x still reaches 0.5 below.
    inner.Pause();  // a sequence's tween is moved by the sequence alone
    Step(30);
    EXPECT_NEAR(box->x, 0.5, 1e-4);
    Tween late = MoveY(box, 1, 1.0);
    s.Append(late);  // started: refused, so the move plays on its own
    EXPECT_DOUBLE_EQ(s.Duration(), 1.0);
    Step(30);
    EXPECT_FALSE(s.IsActive());
    // The refused move has had only the last 30 frames, so it is half way while the sequence has
    // ended.
    EXPECT_NEAR(box->y, 0.5, 1e-4);
    Tween again = MoveZ(box, 1, 1.0);
    Sequence a = Sequence::Create().Append(again);
    // A tween belongs to one sequence at most; otherwise two of them would write the same value.
    // The second stays empty, with a length of 0.
    Sequence b = Sequence::Create().Append(again);  // already in a: refused
    EXPECT_DOUBLE_EQ(a.Duration(), 1.0);
    EXPECT_DOUBLE_EQ(b.Duration(), 0.0);
}

TEST_F(Tweening, NestedSequenceAndCompleteWithInnerCallbacks) {
    int inner = 0, outer = 0;
    Sequence child = Sequence::Create().Append(MoveX(box, 1, 1.0)).AppendCallback([&] { ++inner; });
    Sequence parent = Sequence::Create().AppendInterval(0.5).Append(child).OnComplete([&] { ++outer; });
    EXPECT_DOUBLE_EQ(parent.Duration(), 1.5);
    StepSeconds(1.0);
    // The child starts after the interval of 0.5 s, so one second in it has played for half of its
    // own.
    EXPECT_NEAR(box->x, 0.5, 1e-4);
    parent.Complete();  // inner callbacks skipped unless asked
    EXPECT_EQ(box->x, 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(outer, 1);

    Sequence withCalls = Sequence::Create().Append(MoveY(box, 1, 1.0)).AppendCallback([&] { ++inner; });
    // Completed before any frame has passed, so the callback at the end can only have been called
    // by the jump itself.
    withCalls.Complete(true);
    EXPECT_EQ(inner, 1);
}

TEST_F(Tweening, ShakeStaysWithinItsStrengthAndComesBackToRest) {
    box->angle = 20;
    float widest = 0;
    Tweens::Shake(box, [this] { return box->angle; }, [&](float v) {
        box->angle = v;
        widest = std::max(widest, std::fabs(v - 20));
    }, 1.0, 3.f, 50, 90, true);
    // Half way through it has to be away from rest; the remaining half second must bring it back.
    StepSeconds(0.5);
    EXPECT_NE(box->angle, 20);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(box->angle, 20);
    // Without a lower bound, a shake that barely moved would pass. The slack on the upper bound is
    // for float rounding in v - 20.
    EXPECT_GT(widest, 1.f);
    EXPECT_LE(widest, 3.f + 1e-4f);
}

}  // namespace
