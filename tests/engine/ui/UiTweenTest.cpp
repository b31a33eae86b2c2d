/*
 * Checks that the UI tween shortcuts change the right value over time, that tweens end with the
 * component they act on, and that a button's tint fade uses them correctly. The fixture holds one
 * box with known position, size and colour, which a table of cases rebuilds for each shortcut.
 * Time moves on only through the step helpers, so values can be read at exact moments.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiWorld.h"

using engine::Color;
using engine::Ease;
using engine::Image;
using engine::RectTransform;
using engine::Tween;
using engine::Vector2;
using engine::Vector3;

namespace {

class UiTweens : public testing_support::UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        MakeBox();
    }
    // Replaces the box, so every case starts from position {10, 20}, size {100, 50} and the same
    // colour. Both pointers are set again because the old ones die with the old object.
    void MakeBox() {
        if (image) engine::GameObject::DestroyImmediate(image->gameObject());
        image = Box("Box", canvas, {10, 20}, {100, 50});
        rt = image->rectTransform();
        image->color = Color{0.2f, 0.4f, 0.6f, 1};
    }

public:
    // Public because the case lambdas reach these through a UiTweens reference from inside a
    // derived test class, where protected members would not be accessible.
    Image* image = nullptr;
    RectTransform* rt = nullptr;
};

// Each shortcut moves its own value, half way at half time, and leaves the rest alone.
TEST_F(UiTweens, EachShortcutDrivesItsValueOnly) {
    // Results are compared as strings so that vectors, colours, angles and plain numbers fit in
    // one table.
    struct Case {
        const char* name;
        std::function<Tween(UiTweens&)> start;
        std::function<std::string(UiTweens&)> read;
        std::string half, end;
    };
    // The cast drops the fraction, so the positions in the table are chosen to give whole numbers
    // at half time.
    auto v2 = [](Vector2 v) { return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)); };
    auto v3 = [](Vector3 v) {
        return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)) + "," +
               std::to_string(static_cast<int>(v.z));
    };
    // Colours are turned into rounded hundredths, as values such as 0.6 are not exact in a float.
    auto rgba = [](Color c) {
        return std::to_string(static_cast<int>(c.r * 100 + 0.5f)) + "," + std::to_string(static_cast<int>(c.g * 100 + 0.5f)) +
               "," + std::to_string(static_cast<int>(c.b * 100 + 0.5f)) + "," + std::to_string(static_cast<int>(c.a * 100 + 0.5f));
    };
    // The half values are midpoints between the box's start and the target: x goes from 10 to 50
    // through 30, and red from 0.2 to 1 through 0.6, read as 60. A single axis shortcut must leave
    // the other axis at its start. The two rotations differ in path: FastBeyond360 runs all the
    // way to -720 through -360, while the default turns to 270 by the shorter way, ending at -90
    // through -45.
    Case cases[] = {
        {"anchored position", [](UiTweens& t) { return engine::TweenAnchorPos(t.rt, {50, 60}, 1); },
         [&](UiTweens& t) { return v2(t.rt->anchoredPosition()); }, "30,40", "50,60"},
        {"anchored x", [](UiTweens& t) { return engine::TweenAnchorPosX(t.rt, 50, 1); },
         [&](UiTweens& t) { return v2(t.rt->anchoredPosition()); }, "30,20", "50,20"},
        {"anchored y", [](UiTweens& t) { return engine::TweenAnchorPosY(t.rt, -20, 1); },
         [&](UiTweens& t) { return v2(t.rt->anchoredPosition()); }, "10,0", "10,-20"},
        {"size", [](UiTweens& t) { return engine::TweenSizeDelta(t.rt, {200, 150}, 1); },
         [&](UiTweens& t) { return v2(t.rt->sizeDelta()); }, "150,100", "200,150"},
        {"local position y", [](UiTweens& t) { return engine::TweenLocalMoveY(t.rt, 60, 1); },
         [&](UiTweens& t) { return v3(t.rt->localPosition()); }, "10,40,0", "10,60,0"},
        {"local position", [](UiTweens& t) { return engine::TweenLocalMove(t.rt, Vector3{30, 40, 0}, 1); },
         [&](UiTweens& t) { return v3(t.rt->localPosition()); }, "20,30,0", "30,40,0"},
        {"scale", [](UiTweens& t) { return engine::TweenScale(t.rt, 3.f, 1); },
         [&](UiTweens& t) { return v3(t.rt->localScale()); }, "2,2,2", "3,3,3"},
        {"full turns", [](UiTweens& t) { return engine::TweenRotateZ(t.rt, -720, 1, engine::RotateMode::FastBeyond360); },
         [](UiTweens& t) { return std::to_string(static_cast<int>(t.rt->localRotationZ())); }, "-360", "-720"},
        {"short way", [](UiTweens& t) { return engine::TweenRotateZ(t.rt, 270, 1); },
         [](UiTweens& t) { return std::to_string(static_cast<int>(t.rt->localRotationZ())); }, "-45", "-90"},
        {"colour", [](UiTweens& t) { return engine::TweenColor(t.image, Color{1, 1, 1, 0}, 1); },
         [&](UiTweens& t) { return rgba(t.image->color); }, "60,70,80,50", "100,100,100,0"},
        {"alpha", [](UiTweens& t) { return engine::TweenFade(t.image, 0, 1); },
         [&](UiTweens& t) { return rgba(t.image->color); }, "20,40,60,50", "20,40,60,0"},
        {"fill", [](UiTweens& t) { return engine::TweenFillAmount(t.image, 0, 1); },
         [](UiTweens& t) { return std::to_string(static_cast<int>(t.image->fillAmount * 100 + 0.5f)); }, "50", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBox();
        // Linear easing is what makes half the time equal half the way.
        Tween tween = c.start(*this).SetEase(Ease::Linear);
        StepSeconds(0.5);
        EXPECT_EQ(c.read(*this), c.half);
        StepSeconds(0.5);
        EXPECT_EQ(c.read(*this), c.end);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(UiTweens, TweensBelongToTheComponentTheyChange) {
    Tween move = engine::TweenAnchorPosX(rt, 100, 1);
    Tween fade = engine::TweenFade(image, 0, 1);
    Step(2);
    // Completing by component returns the number of tweens finished, here the fade alone, and
    // jumps it to its end value. The move belongs to the RectTransform, so it is not counted
    // although both sit on the same object.
    EXPECT_EQ(engine::Tweens::Complete(image), 1);
    EXPECT_EQ(image->color.a, 0);
    EXPECT_TRUE(move.IsPlaying()) << "completing the image's tweens leaves the box's";
    engine::GameObject::DestroyImmediate(image->gameObject());
    Step();
    EXPECT_FALSE(move.IsActive()) << "the tween died with its box";
}

TEST_F(UiTweens, ButtonTintFadesOverItsDurationOnRealTime) {
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->colors.fadeDuration = 0.1f;
    const Color normal = button->colors.normalColor, pressed = button->colors.pressedColor;
    engine::Time::SetTimeScale(0);  // a paused game still shows its buttons react
    Vector2 centre = ScreenPointOf("Canvas/Box");
    Press(centre);
    EXPECT_EQ(image->tint, normal) << "the fade starts with the next frame";
    // Half of the 0.1 second fade, so the tint should lie midway. The next 0.06 brings the total
    // to 0.11, just past the end, where the colour must match exactly.
    StepSeconds(0.05);
    EXPECT_NEAR(image->tint.r, (normal.r + pressed.r) / 2, 0.02f);
    StepSeconds(0.06);
    EXPECT_EQ(image->tint, pressed);

    Release(centre);
    // The release has just asked for the normal tint. If that fade kept running beside the new
    // one, it could overwrite the disabled colour.
    button->SetInteractable(false);  // a new state replaces the fade under way
    StepSeconds(0.2);
    EXPECT_EQ(image->tint, button->colors.disabledColor);

    image->gameObject()->SetActive(false);
    // The colour is changed while the object is inactive, so the tint read after reactivation
    // cannot be left over from before. No step follows, so a fade would have had no time to run.
    button->colors.normalColor = Color{0.5f, 0.5f, 0.5f, 1};
    button->SetInteractable(true);
    image->gameObject()->SetActive(true);
    EXPECT_EQ(image->tint, button->colors.normalColor) << "an inactive button takes its tint at once";
}

}  // namespace
