/*
 * Follows keyframed clips from JSON text to their effect on a small scene. A parsed clip goes to
 * an Animation on the root object, which poses nodes found by path below it and calls methods by
 * name on the root's own components; a receiver there logs those calls in order. Tests move time
 * in three ways: Step runs whole frames at 60 a second, Advance moves the clip by an exact amount,
 * and SetTime followed by Sample poses the scene without playing. Parse failures are tested
 * without a scene, and the last test takes a clip through a packed bundle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/template/Template.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/BundleFixtures.h"
#include "tests/support/CasePrinter.h"
#include "tests/support/TestWorld.h"

namespace anim_test {

// Receives clip events and writes down what it got, with the clip time of the call.
class Receiver : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    // Runs inside the event call, so a test can stop the clip or destroy the object in the middle
    // of a step. Left empty, Hit just logs.
    std::function<void(Receiver&)> onHit;
    std::string Now() const {
        auto* a = GetComponent<engine::Animation>();
        char buf[32];
        std::snprintf(buf, sizeof buf, "@%.2f", a ? a->time() : -1.f);
        return buf;
    }
    void Hit() {
        // Logged before the hook runs, so the call is on record even when the hook stops the clip.
        calls.push_back("Hit");
        if (onHit) onHit(*this);
    }
    void Count(int n) { calls.push_back("Count(" + std::to_string(n) + ")"); }
    // to_string writes six decimals and the first four characters are kept, so 1.5 becomes
    // "1.500000" and then "1.50". That gives two decimals for values from 0 up to 10.
    void Scale(float f) { calls.push_back("Scale(" + std::to_string(f).substr(0, 4) + ")"); }
    void Say(const std::string& s) { calls.push_back("Say(" + s + ")"); }
    // Gives the handlers the names by which clip events find them. Between them they cover the
    // four argument forms: none, int, float and string.
    static void Reflect(engine::TypeBuilder<Receiver>& t) {
        t.Method("Hit", &Receiver::Hit).Method("Count", &Receiver::Count).Method("Scale", &Receiver::Scale)
            .Method("Say", &Receiver::Say);
    }
};

}  // namespace anim_test

ENGINE_REGISTER_TYPE_AS(anim_test::Receiver, engine::Behaviour, "TestAnimReceiver")

namespace {

using testing_support::operator<<;

using engine::Animation;
using engine::AnimationClip;
using anim_test::Receiver;

// A clip that fails to parse is reported with its error text and comes back null. EXPECT is used
// because the ASSERT macros need a function returning void.
std::shared_ptr<AnimationClip> Clip(const std::string& json) {
    std::string error;
    auto clip = AnimationClip::Parse(json, "Test", error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// A clip of one second: an event per time given, in the order given, all calling Hit with the
// time as the string argument.
std::string EventsClip(const std::string& wrap, std::initializer_list<const char*> times, float length = 1) {
    std::string events;
    // One text serves as both the key time and the string argument, so "0.5" puts an event at 0.5
    // that is logged as Say(0.5). The log then shows which key fired.
    for (const char* t : times)
        events += std::string(events.empty() ? "" : ",") + R"({"t": )" + t + R"(, "method": "Say", "arg": ")" + t + "\"}";
    return R"({"format": 1, "length": )" + std::to_string(length) + R"(, "wrap": ")" + wrap + R"(", "events": [)" +
           events + "]}";
}

class AnimationWorld : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        root = engine::RectTransform::Create("Scene");
        // Parented to the root, so a curve reaches it with the path "Door", taken relative to the
        // object that holds the Animation.
        child = engine::RectTransform::Create("Door", root->gameObject());
        image = child->gameObject()->AddComponent<engine::Image>();
        // Sits on the same object as the Animation, because events look for their method among the
        // components there and not on children.
        receiver = root->gameObject()->AddComponent<Receiver>();
    }
    // An animation on the scene root playing clip.
    Animation* Play(const std::shared_ptr<AnimationClip>& clip, bool play = true) {
        auto* a = root->gameObject()->AddComponent<Animation>();
        // Switched off so that a clip passed with play = false stays stopped until the test starts
        // it.
        a->playAutomatically = false;
        a->clip = clip;
        if (play) a->Play();
        return a;
    }

public:
    // Public because the check functions in the property table are plain lambdas that reach the
    // root through the world. These pointers are not cleared when an object is destroyed.
    engine::RectTransform* root = nullptr;
    engine::RectTransform* child = nullptr;
    engine::Image* image = nullptr;
    Receiver* receiver = nullptr;
};

struct PropertyCase {
    const char* label;
    const char* curve;  // the "curves" entry
    float at;           // sampled there
    // Gets the whole world besides the door and its image, for the curve that targets the root.
    std::function<void(AnimationWorld&, engine::RectTransform* door, engine::Image* image)> check;
};
void CaseDetail(const PropertyCase& c, std::ostream& os) { os << "at " << c.at; }

class AnimationProperties : public AnimationWorld, public testing::WithParamInterface<PropertyCase> {};

// Number curves blend in a straight line between two keys: position at 0.25 between (0, 0) and
// (100, -40) is (25, -10), and size at 1 of 2 seconds is halfway, (20, 30). Sprite and active
// curves are stepped: at 0.45 the sprite is still A, and B takes over exactly at its key, 0.5.
// Before the first key the first value holds, so the rotation at 0.2 is already 10.
const PropertyCase kProperties[] = {
    {"position", R"({"path": "Door", "property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [100, -40]}]})", 0.25f,
     [](auto&, auto* door, auto*) {
         EXPECT_FLOAT_EQ(door->anchoredPosition().x, 25);
         EXPECT_FLOAT_EQ(door->anchoredPosition().y, -10);
     }},
    {"rotation", R"({"path": "Door", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 90}]})", 0.5f,
     [](auto&, auto* door, auto*) { EXPECT_FLOAT_EQ(door->localRotationZ(), 45); }},
    {"scale", R"({"path": "Door", "property": "scale", "keys": [{"t": 0, "v": [1, 1]}, {"t": 1, "v": [3, 5]}]})", 0.25f,
     [](auto&, auto* door, auto*) {
         // A quarter of the way from 1 to 3 is 1.5, and from 1 to 5 it is 2.
         EXPECT_FLOAT_EQ(door->localScale().x, 1.5f);
         EXPECT_FLOAT_EQ(door->localScale().y, 2);
         // The keys give two numbers, and z stays at 1.
         EXPECT_FLOAT_EQ(door->localScale().z, 1);
     }},
    {"size", R"({"path": "Door", "property": "size", "keys": [{"t": 0, "v": [10, 10]}, {"t": 2, "v": [30, 50]}]})", 1.f,
     [](auto&, auto* door, auto*) { EXPECT_EQ(door->sizeDelta(), engine::Vector2(20, 30)); }},
    {"alpha", R"({"path": "Door", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]})", 0.75f,
     [](auto&, auto*, auto* image) { EXPECT_FLOAT_EQ(image->color.a, 0.75f); }},
    {"colour, alpha kept", R"({"path": "Door", "property": "color", "keys": [{"t": 0, "v": "#000000"}, {"t": 1, "v": [1, 0.5, 0]}]})", 0.5f,
     [](auto&, auto*, auto* image) {
         // The "#000000" text and the number list describe the same kind of value, so one curve
         // can blend between them: halfway to (1, 0.5, 0) is (0.5, 0.25, 0).
         EXPECT_FLOAT_EQ(image->color.r, 0.5f);
         EXPECT_FLOAT_EQ(image->color.g, 0.25f);
         EXPECT_FLOAT_EQ(image->color.a, 0.3f) << "three numbers leave the alpha alone";
     }},
    {"fill", R"({"path": "Door", "property": "fill", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]})", 0.25f,
     [](auto&, auto*, auto* image) { EXPECT_FLOAT_EQ(image->fillAmount, 0.75f); }},
    {"sprite holds until the next key", R"({"path": "Door", "property": "sprite", "keys": [{"t": 0, "v": "t:A"}, {"t": 0.5, "v": "t:B"}]})", 0.45f,
     [](auto&, auto*, auto* image) { ASSERT_TRUE(image->sprite); EXPECT_EQ(image->sprite->name, "A"); }},
    {"sprite at its key", R"({"path": "Door", "property": "sprite", "keys": [{"t": 0, "v": "t:A"}, {"t": 0.5, "v": "t:B"}]})", 0.5f,
     [](auto&, auto*, auto* image) { ASSERT_TRUE(image->sprite); EXPECT_EQ(image->sprite->name, "B"); }},
    {"active", R"({"path": "Door", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 0.5, "v": false}]})", 0.6f,
     [](auto&, auto* door, auto*) { EXPECT_FALSE(door->gameObject()->activeSelf()); }},
    {"before the first key", R"({"path": "Door", "property": "rotation", "keys": [{"t": 0.5, "v": 10}, {"t": 1, "v": 20}]})", 0.2f,
     [](auto&, auto* door, auto*) { EXPECT_FLOAT_EQ(door->localRotationZ(), 10); }},
    {"the root itself", R"({"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 10}]})", 1.f,
     [](auto& world, auto*, auto*) { EXPECT_FLOAT_EQ(world.root->localRotationZ(), 10); }},
};

TEST_P(AnimationProperties, AreKeyedAndInterpolated) {
    // Stands in for bundles: "t:A" arrives split into bundle "t" and name "A", and the sprite made
    // here carries that name so the checks can tell which key was shown. It captures nothing, so
    // it holds no reference to this test's locals.
    engine::Template::SetAssetResolver([](const std::string& bundle, const std::string& name, const std::string& type) {
        EXPECT_EQ(bundle, "t");
        EXPECT_EQ(type, "Sprite");
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        return sprite;
    });
    // A value no key contains, so the colour row can tell an untouched alpha from a written one.
    image->color.a = 0.3f;
    // The length of 2 covers the latest key in the table; a length shorter than the keys would be
    // refused.
    auto clip = Clip(std::string(R"({"format": 1, "length": 2, "curves": [)") + GetParam().curve + "]}");
    ASSERT_TRUE(clip);
    Animation* a = Play(clip, false);
    EXPECT_EQ(a->Problems(), std::vector<std::string>{});
    // SetTime comes first because Sample poses the scene at the current time. No frame runs, so
    // the time is exactly the one in the row.
    a->SetTime(GetParam().at);
    a->Sample();
    GetParam().check(*this, child, image);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationProperties, testing::ValuesIn(kProperties), [](const auto& info) {
    // Test names may hold only letters, digits and underscores, so "sprite at its key" becomes
    // sprite_at_its_key. The cast matters because isalnum is undefined for negative char values.
    std::string name = info.param.label;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST_F(AnimationWorld, KeysBlendWithTheTweenEases) {
    for (engine::Ease ease : {engine::Ease::InQuad, engine::Ease::OutBack, engine::Ease::InOutSine, engine::Ease::OutBounce}) {
        const char* names[] = {"InQuad", "OutBack", "InOutSine", "OutBounce"};
        // Picks the spelling for the JSON text. The order of names has to match this chain of
        // choices.
        const char* name = names[ease == engine::Ease::InQuad ? 0 : ease == engine::Ease::OutBack ? 1 : ease == engine::Ease::InOutSine ? 2 : 3];
        // The ease sits on the second key and shapes the span that leads up to it.
        auto clip = Clip(std::string(R"({"format": 1, "curves": [{"path": "Door", "property": "rotation", "keys": [)"
                                     R"({"t": 1, "v": 0}, {"t": 3, "v": 100, "ease": ")") + name + R"("}]}]})");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->length, 3) << "the length defaults to the last key";
        // The keys are at 1 and 3, so 1.5 is (1.5 - 1) / (3 - 1) = 0.25 of the way. InQuad squares
        // that to 0.0625, which gives 6.25.
        auto values = AnimationClip::ValueAt(clip->curves[0], 1.5f);
        EXPECT_NEAR(values[0], 100 * engine::Easing::Evaluate(ease, 0.25f), 1e-4) << name;
    }
}

TEST_F(AnimationWorld, LoopsCarryTheLeftoverTimeWithoutDrift) {
    auto clip = Clip(R"({"format": 1, "length": 1, "wrap": "loop", "events": [{"t": 0.5, "method": "Hit"}],
                         "curves": [{"path": "Door", "property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [100, 0]}]}]})");
    Animation* a = Play(clip);
    Step(155);  // 2.58 s at 60 frames a second
    // Two whole passes are taken off 2.5833 and 0.5833 is left, which puts x near 58.33. Dropping
    // the remainder at a wrap would show here, since the tolerance is far below one frame.
    EXPECT_NEAR(a->time(), 155.0 / 60 - 2, 1e-6);
    EXPECT_NEAR(a->normalizedTime(), 155.0 / 60 - 2, 1e-6);
    EXPECT_NEAR(child->anchoredPosition().x, 100 * (155.0 / 60 - 2), 1e-3);
    // The event is passed at 0.5, 1.5 and 2.5 seconds of play.
    EXPECT_EQ(receiver->calls.size(), 3u) << "one event per pass";
    EXPECT_TRUE(a->isPlaying());
}

struct WrapCase {
    const char* label;
    const char* wrap;
    // Signed amounts of clip time handed to Advance one after another. The sign of the first also
    // sets the direction of play, so a row should not be empty.
    std::vector<double> steps;
    std::vector<std::string> calls;
    float timeAfter;
    bool playing;
};
void CaseDetail(const WrapCase& c, std::ostream& os) {
    os << "wrap " << c.wrap << (c.playing ? ", playing" : ", stopped");
}

class AnimationWraps : public AnimationWorld, public testing::WithParamInterface<WrapCase> {};

// The events sit at 0, 0.5 and 1 in a clip one second long. Looping by 2.6 gives two full passes
// of three calls, then 0 and 0.5 of the third, ending at 0.6. Ping-pong covers 3 seconds as up,
// down and up, with a single call at each turn. Backward looping by 1.25 runs 1, 0.5, 0, then
// enters the next pass at its end, fires 1 and stops at 0.75. In "once" rows the time is held at
// the end it reached and further steps add nothing.
const WrapCase kWraps[] = {
    {"once fires each event once, then stops", "once", {0.1, 0.95, 0.5},
     {"Say(0)", "Say(0.5)", "Say(1)"}, 1, false},
    {"a frame jumping over several keys fires them in order", "once", {2},
     {"Say(0)", "Say(0.5)", "Say(1)"}, 1, false},
    {"loop: the end and the start of each pass", "loop", {1, 1, 0.25},
     {"Say(0)", "Say(0.5)", "Say(1)", "Say(0)", "Say(0.5)", "Say(1)", "Say(0)"}, 0.25f, true},
    {"loop: one frame over several passes", "loop", {2.6},
     {"Say(0)", "Say(0.5)", "Say(1)", "Say(0)", "Say(0.5)", "Say(1)", "Say(0)", "Say(0.5)"}, 0.6f, true},
    {"ping-pong: the turning points fire once", "pingpong", {0.75, 0.75, 0.75, 0.75},
     {"Say(0)", "Say(0.5)", "Say(1)", "Say(0.5)", "Say(0)", "Say(0.5)", "Say(1)"}, 1, true},
    {"backward from the end", "once", {-0.6, -0.6},
     {"Say(1)", "Say(0.5)", "Say(0)"}, 0, false},
    {"loop backward", "loop", {-1.25},
     {"Say(1)", "Say(0.5)", "Say(0)", "Say(1)"}, 0.75f, true},
};

TEST_P(AnimationWraps, FireEventsOncePerPass) {
    const WrapCase& c = GetParam();
    Animation* a = Play(Clip(EventsClip(c.wrap, {"0", "0.5", "1"})), false);
    // Set before Play, which starts a clip of negative speed at its end: the backward rows begin
    // with Say(1). Speed does not scale the amounts given to Advance, so these carry their own
    // sign.
    a->SetSpeed(c.steps.front() < 0 ? -1.f : 1.f);
    a->Play();
    // Bypasses the frame clock, so a jump over several keys or passes takes one call.
    for (double step : c.steps) a->Advance(step);
    EXPECT_EQ(receiver->calls, c.calls);
    EXPECT_NEAR(a->time(), c.timeAfter, 1e-5);
    EXPECT_EQ(a->isPlaying(), c.playing);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationWraps, testing::ValuesIn(kWraps), [](const auto& info) {
    std::string name = info.param.label;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST_F(AnimationWorld, OnceShowsItsLastFrameAndCanBeShownAtItsEnd) {
    auto clip = Clip(R"({"format": 1, "curves": [{"path": "Door", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 2, "v": 90}]}]})");
    Animation* a = Play(clip);
    // Three seconds of frames for a clip of two, so the clip has ended well before the check.
    Step(180);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(child->localRotationZ(), 90) << "the last frame stays";
    EXPECT_EQ(a->time(), 2) << "held at the end";
    // A clip that ran to its end starts over on Play: one second later it is halfway, at 45.
    a->Play();
    Step(60);
    EXPECT_NEAR(child->localRotationZ(), 45, 1e-3) << "played again from the start";
    Step(60);
    // The last frame at once: time at the length, speed 1, play.
    child->SetLocalRotationZ(0);
    // Setting the time by hand after the clip has ended makes the next Play keep that time rather
    // than start over.
    a->SetTime(a->length());
    a->SetSpeed(1);
    a->Play();
    // One frame is enough to show the end pose and stop. Had Play gone back to the start, the
    // rotation would be only 45 / 60 = 0.75 here.
    Step();
    EXPECT_FLOAT_EQ(child->localRotationZ(), 90);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationWorld, SpeedZeroAndTimeScaleZeroHoldAndStopRewinds) {
    auto clip = Clip(EventsClip("loop", {"0", "0.5"}));
    Animation* a = Play(clip);
    // The event at 0 is not fired by Play itself. It waits until the clip time moves, so at speed
    // 0 even that one stays out of the log.
    a->SetSpeed(0);
    Step(60);
    EXPECT_EQ(a->time(), 0);
    EXPECT_TRUE(receiver->calls.empty());
    a->SetSpeed(2);
    // Speed is 2 here, so only the time scale can be holding the clip.
    player().time().timeScale = 0;
    Step(60);
    EXPECT_TRUE(receiver->calls.empty()) << "scaled time drives clips";
    player().time().timeScale = 1;
    // 18 frames are 0.3 s, doubled by the speed to 0.6. The first move fires the waiting event at
    // 0, and 0.5 is passed on the way.
    Step(18);  // 0.6 s of clip time
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Say(0)", "Say(0.5)"}));
    // Unlike speed 0, which holds the clip where it is, Stop also puts the time back to 0.
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->time(), 0);
    Step(60);
    EXPECT_EQ(receiver->calls.size(), 2u) << "a stopped clip fires nothing";
}

TEST_F(AnimationWorld, AnEventThatStopsTheClipEndsTheStep) {
    auto clip = Clip(R"({"format": 1, "length": 1, "events": [{"t": 0.2, "method": "Hit"}, {"t": 0.4, "method": "Say", "arg": "late"}]})");
    Animation* a = Play(clip);
    // Stops the clip from inside its own event, while the step is still going through the events
    // due.
    receiver->onHit = [](Receiver& r) { r.GetComponent<Animation>()->Stop(); };
    // Covers both keys, 0.2 and 0.4. After the stop the step must check again before it fires the
    // later one, or "late" would be logged.
    a->Advance(0.5);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Hit"});
}

TEST_F(AnimationWorld, AnObjectDestroyedByItsOwnEventGoesAtTheEndOfTheFrame) {
    // A frame lasts about 0.0167 s, so both events fall into the first one and the second is still
    // due after the object has been marked for destruction. The curve gives that same step a child
    // to pose.
    auto clip = Clip(R"({"format": 1, "length": 1, "events": [{"t": 0.01, "method": "Hit"}, {"t": 0.012, "method": "Count", "arg": 7}],
                         "curves": [{"path": "Door", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 60}]}]})");
    Play(clip);
    // These references turn false once their object is gone, which the fixture's raw pointers
    // cannot show.
    engine::Ref<engine::GameObject> scene(root->gameObject());
    engine::Ref<engine::Image> door(image);
    bool aliveInside = false;
    receiver->onHit = [&](Receiver& r) {
        // Destroy only marks the object; the door below it must still be alive on the next line,
        // because the step is not finished with it.
        engine::GameObject::Destroy(r.gameObject());
        aliveInside = static_cast<bool>(door);
    };
    Step();
    EXPECT_TRUE(aliveInside) << "nothing is freed in the middle of the step";
    EXPECT_FALSE(scene);
    EXPECT_FALSE(door);
    // More frames after the destruction, so that anything still holding the old animation would be
    // run.
    Step(10);
}

TEST_F(AnimationWorld, UnknownMethodsAndPathsAreContentErrors) {
    // Four separate mistakes: a method that does not exist, a method that exists but has no string
    // form, a path with no node, and a fill curve on the root, which has no image.
    auto clip = Clip(R"({"format": 1, "length": 1, "events": [{"t": 0.5, "method": "NoSuchMethod"}, {"t": 0.6, "method": "Count", "arg": "x"}],
                         "curves": [{"path": "Window", "property": "alpha", "keys": [{"t": 0, "v": 1}]},
                                    {"property": "fill", "keys": [{"t": 0, "v": 1}]}]})");
    Animation* a = Play(clip, false);
    // Can be asked before playing. Curves are listed ahead of events, whatever their order in the
    // text, and the indexes below rely on that.
    auto problems = a->Problems();
    ASSERT_EQ(problems.size(), 4u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("curve Window alpha: no node at that path below 'Scene'"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("curve (itself) fill: the node has no image"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("no component on 'Scene' has a bindable method NoSuchMethod()"), std::string::npos);
    EXPECT_NE(problems[3].find("bindable method Count(string)"), std::string::npos);
    // Announced before Play, so that the errors it reports count as expected.
    for (const auto& p : problems) ExpectError(p);
    a->Play();
    Step(60);
    // A full second passes both event times. The Count event is left out altogether, not called
    // with a converted or default argument.
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(AnimationWorld, EventArgumentsPickTheMethodsForm) {
    // The text lists 0.3 ahead of 0.1 and 0.2, so firing by position in the list would put Count
    // first.
    auto clip = Clip(R"({"format": 1, "length": 1, "events": [{"t": 0.3, "method": "Count", "arg": 3},
                         {"t": 0.1, "method": "Scale", "arg": 1.5}, {"t": 0.2, "method": "Scale", "arg": 2}, {"t": 0.4, "method": "Hit"}]})");
    Animation* a = Play(clip);
    EXPECT_EQ(a->Problems(), std::vector<std::string>{});
    a->Advance(1);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Scale(1.50)", "Scale(2.00)", "Count(3)", "Hit"}))
        << "in time order; an int reaches a float form";
}

TEST_F(AnimationWorld, ClipsPlayByNameAndTheDefaultPlaysWhenEnabled) {
    auto open = Clip(R"({"format": 1, "length": 1, "curves": [{"path": "Door", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 10}]}]})");
    auto close = Clip(R"({"format": 1, "length": 1, "curves": [{"path": "Door", "property": "rotation", "keys": [{"t": 0, "v": 10}, {"t": 1, "v": 0}]}]})");
    // Both clips were parsed under the name "Test". Play looks a clip up by name, so they need
    // different ones.
    open->name = "Open";
    close->name = "Close";
    // Activation is what starts the default clip, so the object is kept inactive until both clip
    // fields are filled.
    root->gameObject()->SetActive(false);
    auto* a = root->gameObject()->AddComponent<Animation>();
    a->clip = open;
    a->clips = {close};
    root->gameObject()->SetActive(true);
    EXPECT_TRUE(a->isPlaying()) << "plays automatically";
    Step(30);
    // 30 frames are half a second, half of the way to 10.
    EXPECT_NEAR(child->localRotationZ(), 5, 1e-3);
    // Switching starts the new clip at its own beginning: 15 frames into Close the door is a
    // quarter of the way from 10 down to 0, at 7.5.
    EXPECT_TRUE(a->Play("Close"));
    EXPECT_EQ(a->current(), close.get());
    Step(15);
    EXPECT_NEAR(child->localRotationZ(), 7.5, 1e-3);
    // The missing name is logged as an error as well as returned as false, so it is announced
    // first.
    ExpectError("no clip named 'Ajar'");
    EXPECT_FALSE(a->Play("Ajar"));
}

struct BadClip {
    const char* label;
    const char* json;
    const char* error;
};
void CaseDetail(const BadClip& c, std::ostream& os) { os << "error \"" << c.error << "\""; }

// Parsing touches no scene, so no world is set up.
class BadClips : public testing::TestWithParam<BadClip> {};

// A row breaks one rule, so the message it gets belongs to that rule. Event times count towards
// the least length just as keys do: a length of 0.5 with an event at 1 is refused. Active keys are
// stepped and have nothing to blend, so an ease on them is an error and is not ignored.
const BadClip kBadClips[] = {
    {"not JSON", "{", "not valid JSON"},
    {"no format", R"({"length": 1})", "'format' must be 1"},
    {"unknown key", R"({"format": 1, "loop": true})", "unknown key 'loop'"},
    {"bad wrap", R"({"format": 1, "wrap": "bounce"})", "'wrap' must be"},
    {"unknown property", R"({"format": 1, "curves": [{"path": "A", "property": "colour", "keys": [{"t": 0, "v": 1}]}]})", "unknown property \"colour\""},
    {"no keys", R"({"format": 1, "curves": [{"property": "alpha", "keys": []}]})", "'keys' must be a non-empty array"},
    {"keys out of order", R"({"format": 1, "curves": [{"property": "alpha", "keys": [{"t": 1, "v": 0}, {"t": 0.5, "v": 1}]}]})", "time order"},
    {"negative time", R"({"format": 1, "curves": [{"property": "alpha", "keys": [{"t": -1, "v": 0}]}]})", "'t' must be a number >= 0"},
    {"wrong arity", R"({"format": 1, "curves": [{"property": "position", "keys": [{"t": 0, "v": [1]}]}]})", "'v' must be 2 to 3 numbers"},
    {"unknown ease", R"({"format": 1, "curves": [{"property": "alpha", "keys": [{"t": 0, "v": 0, "ease": "Wobble"}]}]})", "unknown ease \"Wobble\""},
    {"ease on a stepped key", R"({"format": 1, "curves": [{"property": "active", "keys": [{"t": 0, "v": true, "ease": "InQuad"}]}]})", "takes no ease"},
    {"bad sprite", R"({"format": 1, "curves": [{"property": "sprite", "keys": [{"t": 0, "v": 3}]}]})", "asset reference"},
    {"length shorter than the keys", R"({"format": 1, "length": 0.5, "events": [{"t": 1, "method": "Hit"}]})", "'length' is shorter"},
    {"event without a method", R"({"format": 1, "events": [{"t": 1}]})", "needs a 'method' name"},
    {"event argument of no form", R"({"format": 1, "events": [{"t": 1, "method": "Hit", "arg": [1]}]})", "'arg' must be"},
};

TEST_P(BadClips, DoNotLoad) {
    std::string error;
    EXPECT_FALSE(AnimationClip::Parse(GetParam().json, "Bad", error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    // rfind with position 0 can match only at the very start, so the message has to open with the
    // clip's name.
    EXPECT_EQ(error.rfind("animation clip 'Bad': ", 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadClips, testing::ValuesIn(kBadClips), [](const auto& info) {
    std::string name = info.param.label;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// Clips are packed from "*.anim.json" and a template's animation names them as assets.
TEST_F(AnimationWorld, ClipsComeFromBundles) {
    testing_support::TempDir dir;
    // The returned file name is relative to the output directory. Assets are known by their file
    // name without the ".anim.json" or ".tmpl.json" ending, so the template's "anims:Swing" is the
    // bundle name followed by the clip.
    std::string file = testing_support::PackBundle(dir.path() + "/content", dir.path(), "anims", {
        {"Swing.anim.json", R"({"format": 1, "length": 1, "wrap": "loop",
                                "curves": [{"path": "Door", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 30}]}]})"},
        {"Gate.tmpl.json", R"({"format": 1, "root": {"name": "Gate", "components": [{"type": "Animation", "fields": {"clip": "anims:Swing"}}],
                                "children": [{"name": "Door"}]}})"},
    });
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromFile(dir.path() + "/" + file, &error);
    ASSERT_TRUE(bundle) << error;
    // Installed before the template is loaded and instantiated, so its clip reference can be
    // resolved. Bundle name and type are ignored because everything comes from this one bundle.
    engine::Template::SetAssetResolver([&](const std::string&, const std::string& name, const std::string&) -> engine::AssetPtr {
        return bundle->LoadAsset<AnimationClip>(name);
    });
    auto clip = bundle->LoadAsset<AnimationClip>("Swing");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->wrap, engine::AnimationWrap::Loop);
    EXPECT_EQ(clip->kind, "animation");
    auto gate = bundle->LoadAsset<engine::Template>("Gate");
    ASSERT_TRUE(gate);
    engine::GameObject* copy = gate->Instantiate();
    auto* a = copy->GetComponent<Animation>();
    ASSERT_TRUE(a);
    // Compares pointers: the template's reference and the direct load must give the same shared
    // clip, not two parsed copies.
    EXPECT_EQ(a->clip, clip);
    // The copy plays on its own, as nothing here turned that off. 90 frames are 1.5 s, so the loop
    // is half a second into its second pass and the door is at half of 30.
    Step(90);
    EXPECT_NEAR(engine::Transform::Of(copy)->Find("Door")->localRotationZ(), 15, 1e-3);

    // A clip that does not load fails the pack, naming the file.
    EXPECT_THROW(testing_support::PackBundle(dir.path() + "/bad", dir.path(), "anims",
                                             {{"Broken.anim.json", R"({"format": 1, "wrap": "twice"})"}}),
                 std::exception);
}

}  // namespace
