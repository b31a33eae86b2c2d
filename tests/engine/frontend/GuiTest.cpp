/*
 * Checks the immediate-mode GUI: handlers run during a frame, and their calls are recorded as
 * commands and answered with clicks. The fixture registers one handler that issues a box, two
 * buttons and a label, so commands() holds them at indices 0 to 3. Tests feed the pointer through
 * Press, Release or the input queue, step a frame, and then read the commands and the click list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/frontend/Gui.h"
#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

using engine::Gui;
using engine::Rect;
using engine::Vector2;

namespace {

// Two buttons side by side and a label; clicks are counted per button.
class GuiRecorder : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        handler = Gui::AddHandler([this] {
            Gui::Box({0, 0, 300, 100});
            if (Gui::Button({10, 10, 100, 40}, "A")) clicks.push_back("A");
            if (Gui::Button({120, 10, 100, 40}, "B")) clicks.push_back("B");
            Gui::Label({10, 60, 200, 20}, "label");
        });
    }
    // GUI points count from the top-left; the input queue from the bottom-left.
    static Vector2 At(float x, float y) { return {x, static_cast<float>(engine::Screen::height()) - y}; }

    Gui::HandlerId handler = 0;
    std::vector<std::string> clicks;
};

TEST_F(GuiRecorder, RecordsEveryCallInOrder) {
    Step();
    const auto& cmds = Gui::commands();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].kind, Gui::Kind::Box);
    EXPECT_EQ(cmds[1].kind, Gui::Kind::Button);
    EXPECT_EQ(cmds[1].text, "A");
    EXPECT_EQ(cmds[2].rect, Rect(120, 10, 100, 40));
    EXPECT_EQ(cmds[3].kind, Gui::Kind::Label);
    EXPECT_EQ(cmds[3].text, "label");
    Gui::RemoveHandler(handler);
    // The command list belongs to the latest pass, so a step without handlers leaves it empty.
    Step();
    EXPECT_TRUE(Gui::commands().empty());
}

TEST_F(GuiRecorder, AButtonClicksWhenPressedAndReleasedOnIt) {
    // Button A covers x 10 to 110 and y 10 to 50, and B starts at x 120. So (105, 45) is still on
    // A, while (50, 90) is below both buttons. A click needs press and release on the same button,
    // though not at the same point.
    struct Case {
        const char* name;
        Vector2 down, up;
        std::vector<std::string> want;
    } cases[] = {
        {"tap on A", At(50, 30), At(50, 30), {"A"}},
        {"tap on B", At(150, 30), At(160, 40), {"B"}},
        {"pressed on A, released on B", At(50, 30), At(150, 30), {}},
        {"pressed outside, released on A", At(50, 90), At(50, 30), {}},
        {"released elsewhere on A", At(50, 30), At(105, 45), {"A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        Press(c.down);
        EXPECT_TRUE(clicks.empty()) << "nothing on the press";
        Release(c.up);
        EXPECT_EQ(clicks, c.want);
        Step();
        EXPECT_EQ(clicks, c.want) << "one click per release";
    }
    // Press and release within one frame count too.
    clicks.clear();
    engine::Input::PushPointer(engine::PointerPhase::Down, At(50, 30));
    engine::Input::PushPointer(engine::PointerPhase::Up, At(50, 30));
    Step();
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(GuiRecorder, HeldButtonIsShownPressed) {
    Press(At(50, 30));
    EXPECT_TRUE(Gui::commands()[1].held);
    EXPECT_FALSE(Gui::commands()[2].held);
    Release(At(50, 30));
    EXPECT_FALSE(Gui::commands()[1].held);
}

// Scaling by (2, 0.5) turns the rectangle (10, 100, 50, 40) into (20, 50, 100, 20), and the font
// size 15 into 7.5, recorded as 8. The touch at (110, 60) is inside the scaled rectangle but
// outside the unscaled one, so the click shows that hit testing uses the matrix too.
TEST_F(GuiRecorder, TheMatrixScalesPlacesTouchesAndFonts) {
    Gui::RemoveHandler(handler);
    Gui::AddHandler([this] {
        Gui::SetMatrix({2, 0.5f});
        if (Gui::Button({10, 100, 50, 40}, "S")) clicks.push_back("S");
    });
    Step();
    ASSERT_EQ(Gui::commands().size(), 1u);
    EXPECT_EQ(Gui::commands()[0].rect, Rect(20, 50, 100, 20));
    EXPECT_EQ(Gui::commands()[0].style.fontSize, 8);  // 15 at half height
    Press(At(110, 60));
    Release(At(110, 60));
    EXPECT_EQ(clicks, std::vector<std::string>{"S"});
}

TEST_F(GuiRecorder, AFailingHandlerIsLoggedAndTheOthersStillDraw) {
    Gui::AddHandler([] { throw std::runtime_error("broken page"); });
    int after = 0;
    Gui::AddHandler([&] { ++after; });
    // Announced before the step, because the handler throws during it.
    ExpectError("broken page");
    Step();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Gui::commands().size(), 4u);
}

TEST_F(GuiRecorder, OutsideAPassNothingIsDrawnOrClicked) {
    Press(At(50, 30));
    // The release is only queued and no step follows, so the button is asked outside a pass
    // although a press on it came before.
    engine::Input::PushPointer(engine::PointerPhase::Up, At(50, 30));
    EXPECT_FALSE(Gui::Button({10, 10, 100, 40}, "A"));
    size_t before = Gui::commands().size();
    Gui::Box({0, 0, 10, 10});
    EXPECT_EQ(Gui::commands().size(), before);
}

}  // namespace
