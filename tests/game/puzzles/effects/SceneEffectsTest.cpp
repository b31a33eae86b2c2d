/*
 * Runs small scene effects in a simulated UI world and compares what they show after a counted
 * number of frames or seconds: sprite animations, a bobbing cursor, a scrolling haze, a particle
 * clip rectangle and a running timer. Effects that start on enable are added to an inactive box,
 * given their fields and then activated, because activation starts them with the values found at
 * that moment. Time advances through Step and StepSeconds, so moving a check across a step changes
 * what it sees. Material values are read back by shader property name, and one test parses
 * material JSON without any world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiTweens.h"
#include "game/puzzles/effects/ChacaterBase.h"
#include "game/puzzles/effects/ComponentCursorMove.h"
#include "game/puzzles/effects/HotAir.h"
#include "game/puzzles/effects/ParticleMask.h"
#include "game/puzzles/effects/PlayFrameBySprites.h"
#include "tests/engine/ui/UiWorld.h"

namespace {

using testing_support::UiWorld;

// Box, canvas, Step and StepSeconds are inherited from UiWorld; the helpers here add only what
// sprite animations need.
class SceneEffects : public UiWorld {
protected:
    // Names the sprites A, B, C and so on, so that the frames shown can be collected as a string
    // and compared at once. More than 26 sprites would run past the letter Z.
    std::vector<std::shared_ptr<engine::Sprite>> Sprites(size_t n) {
        std::vector<std::shared_ptr<engine::Sprite>> out;
        for (size_t i = 0; i < n; ++i) {
            out.push_back(std::make_shared<engine::Sprite>());
            out.back()->name = std::string(1, static_cast<char>('A' + i));
        }
        return out;
    }
    // An inactive image with a frame animation, so its fields are set before it first plays.
    PlayFrameBySprites* Animation(const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
        engine::Image* image = Box("Anim", canvas, {}, {50, 50});
        // Must come before AddComponent: on an active object the animation could start with
        // default fields before a test has set its own.
        image->gameObject()->SetActive(false);
        auto* anim = image->gameObject()->AddComponent<PlayFrameBySprites>();
        anim->m_SpriteList = sprites;
        return anim;
    }
};

struct FrameCase {
    const char* name;
    // Kept as an int so that a case can hold a number that is no enumerator, such as 7.
    int type;  // PlayFrameType, or another value
    int passes;
    size_t sprites;
    // For an endless case this is only the beginning of what is shown.
    std::string shown;  // one letter per frame shown
    bool ends;          // the end action (Disable) ran right after the frames shown
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameSequence : public SceneEffects, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameSequence, ShowsItsFramesThenEnds) {
    const FrameCase& c = GetParam();
    auto sprites = Sprites(c.sprites);
    PlayFrameBySprites* anim = Animation(sprites);
    anim->m_PlayType = static_cast<PlayFrameType>(c.type);
    // A count of -1 plays without end, while 0 shows no sprite and goes straight to the end
    // action.
    anim->m_RepeatTime = c.passes;
    anim->m_EndType = PlayFrameEndType::Disable;
    engine::GameObject* object = anim->gameObject();
    auto* image = object->GetComponent<engine::Image>();
    // Frames of zero seconds: each wait is exactly one frame, so every frame shows one sprite.
    anim->m_PlaySpd = 0;
    std::string shown;
    object->SetActive(true);  // plays on enable; the first frame is shown at once
    // Two frames beyond the expected ones, so a sprite too many lands in the string and fails the
    // comparison. "ABC" allows five rounds, but a correct run leaves the loop after three, when
    // the object goes inactive.
    const size_t frames = c.shown.size() + 2;
    for (size_t k = 0; k < frames && object->activeSelf(); ++k) {
        // The sprite is read before the step, since the first one is already there on activation.
        // It can be null when a case shows nothing.
        if (image->sprite) shown += image->sprite->name;
        Step();
    }
    if (c.ends) {
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(object->activeSelf());
    } else {
        // An endless run has also collected the two extra frames, 14 letters against 12 expected,
        // so only the front part is compared.
        EXPECT_EQ(shown.substr(0, c.shown.size()), c.shown);
        EXPECT_TRUE(object->activeSelf());
        EXPECT_TRUE(anim->IsPlaying());
    }
}

// In the ping-pong cases one pass is a single direction, and the sprite at the turn shows twice:
// two turns of three sprites give ABC then CBA, three turns of two give AB, BA, AB. With no
// sprites even an endless run ends at once, and so does an unknown play type.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameSequence,
    ::testing::Values(FrameCase{"ForwardTwoPasses", 0, 2, 3, "ABCABC", true},
                      FrameCase{"ForwardOnePass", 0, 1, 3, "ABC", true},
                      FrameCase{"ForwardNoPass", 0, 0, 3, "", true},
                      FrameCase{"ForwardEndless", 0, -1, 3, "ABCABCABCABC", false},
                      FrameCase{"PingPongTwoTurns", 1, 2, 3, "ABCCBA", true},
                      FrameCase{"PingPongOneTurn", 1, 1, 3, "ABC", true},
                      FrameCase{"PingPongThreeTurnsOfTwo", 1, 3, 2, "ABBAAB", true},
                      FrameCase{"PingPongOneSprite", 1, 2, 1, "AA", true},
                      FrameCase{"PingPongEndless", 1, -1, 3, "ABCCBAABCCBA", false},
                      FrameCase{"PingPongNoTurn", 1, 0, 3, "", true},
                      FrameCase{"ForwardEndlessWithoutSprites", 0, -1, 0, "", true},
                      FrameCase{"PingPongWithoutSprites", 1, 2, 0, "", true},
                      FrameCase{"AnotherPlayType", 7, 2, 3, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A wait of zero still gives one frame to each sprite: no hang.
TEST_F(SceneEffects, FramesOfZeroSecondsAdvanceOncePerFrame) {
    auto sprites = Sprites(2);
    PlayFrameBySprites* anim = Animation(sprites);
    anim->m_PlaySpd = 0;
    anim->gameObject()->SetActive(true);
    auto* image = anim->gameObject()->GetComponent<engine::Image>();
    std::string shown;
    // Five frames over two sprites reach into a third pass, so this also relies on the default
    // repeat count allowing that many.
    for (int i = 0; i < 5; ++i) {
        shown += image->sprite->name;
        Step();
    }
    EXPECT_EQ(shown, "ABABA");
}

TEST_F(SceneEffects, TheDelayHidesTheImageAndStopHoldsTheFrame) {
    auto sprites = Sprites(3);
    PlayFrameBySprites* anim = Animation(sprites);
    // With 0.1 s per sprite after a 0.5 s delay, the checks fall between changes: 0.45 s is still
    // hidden, 0.55 s shows the first sprite and 0.65 s the second. Stop then holds the second,
    // although the next 0.5 s would have covered several changes.
    anim->m_Delay = 0.5f;
    anim->m_PlaySpd = 0.1f;
    auto* image = anim->gameObject()->GetComponent<engine::Image>();
    anim->gameObject()->SetActive(true);
    StepSeconds(0.45);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->sprite, nullptr);
    StepSeconds(0.1);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->sprite, sprites[0]);
    StepSeconds(0.1);
    anim->Stop();
    StepSeconds(0.5);
    EXPECT_EQ(image->sprite, sprites[1]);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(SceneEffects, EndActionsDestroyDisableOrLeave) {
    for (auto [end, alive, active] : std::vector<std::tuple<PlayFrameEndType, bool, bool>>{
             {PlayFrameEndType::Destroy, false, false},
             {PlayFrameEndType::Disable, true, false},
             {PlayFrameEndType::None, true, true}}) {
        auto sprites = Sprites(2);
        PlayFrameBySprites* anim = Animation(sprites);
        anim->m_RepeatTime = 1;
        anim->m_EndType = end;
        // The Ref turns false once its object is destroyed, which lets the test ask about an
        // object that may be gone; a raw pointer would dangle.
        engine::Ref<engine::GameObject> object(anim->gameObject());
        object->SetActive(true);
        // Must be long enough for one pass of two sprites at the default frame time, which is not
        // set here.
        StepSeconds(0.3);
        // An assertion, not an expectation, because the next check dereferences the Ref.
        ASSERT_EQ(static_cast<bool>(object), alive) << static_cast<int>(end);
        if (alive) {
            EXPECT_EQ(object->activeSelf(), active) << static_cast<int>(end);
        }
        // Objects that survived their end action are removed so that the next case starts without
        // them.
        if (object) engine::GameObject::Destroy(object.get());
        Step();
    }
}

// ---- Cursor ----

TEST_F(SceneEffects, TheCursorBobsFifteenUnitsInItsDirectionAndPausesWhenDisabled) {
    struct Case {
        CursorDirection direction;
        engine::Vector2 target;
    };
    const engine::Vector2 start{40, -20};
    // Each target lies 15 units from the start on one axis: Down goes from y -20 to -35, Left from
    // x 40 to 25. The other axis must stay put.
    for (const Case& c : std::vector<Case>{{CursorDirection::Down, {40, -35}},
                                           {CursorDirection::Up, {40, -5}},
                                           {CursorDirection::Left, {25, -20}},
                                           {CursorDirection::Right, {55, -20}}}) {
        engine::Image* image = Box("Cursor", canvas, start, {40, 40});
        image->gameObject()->SetActive(false);
        auto* cursor = image->gameObject()->AddComponent<ComponentCursorMove>();
        cursor->m_Direction = c.direction;
        image->gameObject()->SetActive(true);
        auto* rt = engine::RectTransform::Of(image->gameObject());
        // One way takes 0.5 s, so a full bob takes one second.
        StepSeconds(0.5);
        EXPECT_NEAR(rt->anchoredPosition().x, c.target.x, 0.01);
        EXPECT_NEAR(rt->anchoredPosition().y, c.target.y, 0.01);
        StepSeconds(0.5);
        EXPECT_NEAR(rt->anchoredPosition().x, start.x, 0.01) << "and back";
        EXPECT_NEAR(rt->anchoredPosition().y, start.y, 0.01);
        // Stops halfway out. After the pause another 0.25 s completes the 0.5 s way to the target;
        // a bob that began anew on enable would be short of it.
        StepSeconds(0.25);
        image->gameObject()->SetActive(false);
        const engine::Vector2 held = rt->anchoredPosition();
        StepSeconds(0.5);
        EXPECT_EQ(rt->anchoredPosition(), held) << "paused while disabled";
        image->gameObject()->SetActive(true);
        StepSeconds(0.25);
        EXPECT_NEAR(rt->anchoredPosition().x, c.target.x, 0.01) << "plays on from where it paused";
        EXPECT_NEAR(rt->anchoredPosition().y, c.target.y, 0.01);
        engine::GameObject::Destroy(image->gameObject());
        Step();
    }
}

// ---- Materials ----

TEST_F(SceneEffects, HotAirScrollsItsMaterialLinearlyWithoutEndWhileEnabled) {
    engine::Image* image = Box("Haze", canvas, {}, {200, 100});
    // The material is set before the component is enabled, and the check below confirms that the
    // effect drives this same object, not a copy.
    image->material = std::make_shared<engine::Material>(engine::Material::kDistortion);
    image->gameObject()->SetActive(false);
    auto* haze = image->gameObject()->AddComponent<HotAir>();
    // The offsets are distances per cycle of m_Time seconds. After 0.5 s of 2 s a quarter is done:
    // 0.4 gives 0.1 and -1 gives -0.25.
    haze->m_XOffset = 0.4f;
    haze->m_YOffset = -1;
    haze->m_Time = 2;
    haze->m_Power = 0.05f;
    image->gameObject()->SetActive(true);
    engine::Material* m = image->material.get();
    EXPECT_EQ(haze->m_Material.get(), m);
    EXPECT_FLOAT_EQ(m->GetFloat("_DistortionPower"), 0.05f);
    EXPECT_FLOAT_EQ(m->GetFloat("_DistortionScrollX"), 0);
    StepSeconds(0.5);
    EXPECT_NEAR(m->GetFloat("_DistortionScrollX"), 0.1, 1e-4);
    EXPECT_NEAR(m->GetFloat("_DistortionScrollY"), -0.25, 1e-4);
    // At 2.5 s in all, the second cycle is 0.5 s old, so the value is 0.1 again. Scrolling on
    // without the wrap would give 0.5.
    StepSeconds(2);  // one more cycle: from 0 again
    EXPECT_NEAR(m->GetFloat("_DistortionScrollX"), 0.1, 1e-4);
    image->gameObject()->SetActive(false);
    const float held = m->GetFloat("_DistortionScrollY");
    StepSeconds(0.5);
    EXPECT_EQ(m->GetFloat("_DistortionScrollY"), held) << "its runs are stopped when disabled";
    // The runs are registered with the component as their target, so this query finds any that
    // were left behind.
    EXPECT_FALSE(engine::TweenManager::IsTweening(haze));
    image->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(m->GetFloat("_DistortionScrollY"), 0) << "and start again from 0";
}

TEST_F(SceneEffects, AMaterialTweenDiesWithItsOwnerButNotTheMaterial) {
    engine::Image* image = Box("Owner", canvas, {}, {10, 10});
    auto material = std::make_shared<engine::Material>();
    // Linear from 0 to 10 in one second, so the value is about 5 at half time.
    engine::TweenMaterialFloat(image, material, "_Silder", 10, 1).SetEase(engine::Ease::Linear);
    StepSeconds(0.5);
    EXPECT_NEAR(material->GetFloat("_Silder"), 5, 0.2);
    engine::GameObject::Destroy(image->gameObject());
    Step();
    // The test's own shared pointer keeps the material alive after the image is gone. Waiting past
    // the tween's planned end shows that nothing writes to it any more.
    const float left = material->GetFloat("_Silder");
    StepSeconds(1);
    EXPECT_EQ(material->GetFloat("_Silder"), left);
    EXPECT_TRUE(material->HasProperty("_Silder"));
    EXPECT_FALSE(material->HasProperty("_Center"));
}

TEST(MaterialData, ReadsShaderFloatsAndVectorsAndRefusesOtherShapes) {
    std::string error;
    auto good = engine::Material::FromJson(
        nlohmann::ordered_json::parse(R"({"shader":"UI/HoleMask","floats":{"_Silder":40},"vectors":{"_Center":[1,2]}})"),
        error);
    ASSERT_NE(good, nullptr) << error;
    EXPECT_EQ(good->shader, "UI/HoleMask");
    EXPECT_FLOAT_EQ(good->GetFloat("_Silder"), 40);
    // A vector given with fewer than four numbers is filled up with zeros.
    EXPECT_EQ(good->GetVector("_Center"), (engine::Vector4{1, 2, 0, 0}));
    // In order: the root is no object, the shader no string, the floats no object, a float no
    // number, a vector has five components, a component is no number, and a vector is no array.
    for (const char* bad : {R"([])", R"({"shader":3})", R"({"floats":[1]})", R"({"floats":{"a":"x"}})",
                            R"({"vectors":{"a":[1,2,3,4,5]}})", R"({"vectors":{"a":["x"]}})", R"({"vectors":{"a":3}})"}) {
        // Cleared for each shape, or a message left by an earlier one would satisfy the check.
        error.clear();
        EXPECT_EQ(engine::Material::FromJson(nlohmann::ordered_json::parse(bad), error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// The clip rectangle follows the box's world rectangle: at the first layout, and whenever the box
// is resized, moved or scaled (through itself or a parent, as a pop-up scales in).
TEST_F(SceneEffects, ParticleMaskFollowsItsBoxsWorldRectangle) {
    // The extra parent lets the test change the box's world rectangle without touching the box's
    // own transform.
    engine::RectTransform* holder = engine::RectTransform::Of(Box("Holder", canvas, {}, {600, 400})->gameObject());
    engine::Image* box = Box("Masked", holder, {100, 50}, {200, 100});
    box->gameObject()->SetActive(false);
    auto* mask = box->gameObject()->AddComponent<ParticleMask>();
    mask->m_Material = std::make_shared<engine::Material>(engine::Material::kParticleClip);
    box->gameObject()->SetActive(true);
    EXPECT_FALSE(mask->m_Material->HasProperty("_MinX")) << "not before layout";
    Step();
    auto* rt = engine::RectTransform::Of(box->gameObject());
    // Corner 0 is the lower left and corner 2 the upper right. These two describe the whole
    // rectangle because nothing here is rotated.
    auto expectCorners = [&](const char* when) {
        engine::Vector3 c[4];
        rt->GetWorldCorners(c);
        EXPECT_FLOAT_EQ(mask->m_Material->GetFloat("_MinX"), c[0].x) << when;
        EXPECT_FLOAT_EQ(mask->m_Material->GetFloat("_MinY"), c[0].y) << when;
        EXPECT_FLOAT_EQ(mask->m_Material->GetFloat("_MaxX"), c[2].x) << when;
        EXPECT_FLOAT_EQ(mask->m_Material->GetFloat("_MaxY"), c[2].y) << when;
    };
    expectCorners("first layout");
    rt->SetAnchoredPosition({0, 0});
    Step();
    expectCorners("moved");
    rt->SetLocalScale({0.5f, 0.5f, 1});
    Step();
    expectCorners("scaled");
    holder->SetLocalScale({0.8f, 0.8f, 1});
    Step();
    expectCorners("its parent scaled");
    rt->SetSizeDelta({300, 120});
    Step();
    expectCorners("resized");
    // The material must keep the old rectangle: in canvas units its width is 300 x 0.5 x 0.8 =
    // 120, while the new size would give 10 x 0.5 x 0.8 = 4. The check for more than 100 tells
    // them apart.
    box->gameObject()->SetActive(false);
    rt->SetSizeDelta({10, 10});
    Step();
    EXPECT_GT(mask->m_Material->GetFloat("_MaxX") - mask->m_Material->GetFloat("_MinX"), 100) << "not watched while off";
    box->gameObject()->SetActive(true);
    Step();
    expectCorners("enabled again");
}

TEST_F(SceneEffects, ACharacterCountsItsRunningTime) {
    auto* character = engine::GameObject::Create("Character")->AddComponent<ChacaterBase>();
    Step();  // its first frame starts it
    // Measured from here, so whatever the starting frame added does not count.
    const float first = character->m_timer;
    StepSeconds(1);
    EXPECT_NEAR(character->m_timer - first, 1, 1e-4);
}

}  // namespace
