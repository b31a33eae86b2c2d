/*
 * Exercises the wiping and painting puzzle on a 12 by 10 picture small enough for expected pixels
 * to be worked out by hand. Make builds the image and its texture, sets the operation's fields and
 * runs Init last, so Init sees the finished picture. The tests then change the working texture,
 * either through Dab or by writing alpha bytes directly, and read it back through Painted,
 * Coverage and IsDone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "engine/ui/RectTransform.h"
#include "game/puzzles/operations/UIDETB.h"
#include "tests/game/GameWorld.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;  // (x, y upwards)

// A 12 x 10 picture in a 12 x 10 box (one pixel per unit), brush radius 2.
class UIDETBTest : public testing_support::GameWorld {
protected:
    void SetUp() override {
        // The base fixture comes first because StartGame runs in its world; a fatal assertion here
        // keeps the test body from running.
        GameWorld::SetUp();
        ASSERT_TRUE(StartGame());
    }
    UIDETB* Make(UIDETB::DrawType type, UIDETB::DrawShape shape, float alpha = 1) {
        auto* rt = engine::RectTransform::Create("Picture");
        rt->SetSizeDelta({12, 10});
        auto* image = rt->gameObject()->AddComponent<engine::Image>();
        auto tex = std::make_shared<engine::Texture2D>();
        tex->width = 12;
        tex->height = 10;
        tex->pixels.assign(12 * 10 * 4, 0);
        for (size_t i = 0; i < tex->pixels.size(); i += 4) {
            tex->pixels[i] = 200;
            // The cast truncates, so alpha 1 gives 255 and alpha 0 gives 0.
            tex->pixels[i + 3] = static_cast<uint8_t>(alpha * 255);
        }
        image->sprite = std::make_shared<engine::Sprite>();
        image->sprite->texture = tex;
        image->sprite->rect = {0, 0, 12, 10};
        auto* op = rt->gameObject()->AddComponent<UIDETB>();
        op->m_OperationName = "Wipe";
        op->m_DrawType = type;
        op->m_DrawShape = shape;
        op->m_BrushScale = 5;
        op->Init();
        return op;
    }
    // Pixels whose working alpha differs from the start pass.
    static Pixels Painted(const UIDETB* op) {
        Pixels out;
        const auto& tex = *op->m_nowTex;
        // Painting starts from alpha 0 and wiping from 255, so a difference in either direction
        // counts as touched. For wiping this holds only with Make's default alpha of 1.
        const uint8_t start = op->m_DrawType == UIDETB::DrawType::Draw ? 0 : 255;
        // Rows are stored top first while y counts upwards, hence the flip: (6, 5) lies in row 10
        // - 1 - 5 = 4, and its alpha byte is (4 * 12 + 6) * 4 + 3 = 219.
        for (int y = 0; y < tex.height; ++y)
            for (int x = 0; x < tex.width; ++x)
                if (tex.pixels[(static_cast<size_t>(tex.height - 1 - y) * tex.width + x) * 4 + 3] != start)
                    out.insert({x, y});
        return out;
    }
    // Both bounds are included: Box(4, 8, 3, 7) holds 5 x 5 = 25 pixels.
    static Pixels Box(int x0, int x1, int y0, int y1) {
        Pixels out;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) out.insert({x, y});
        return out;
    }
};

TEST_F(UIDETBTest, StartPassAndWorkingTexture) {
    UIDETB* wipe = Make(UIDETB::DrawType::Eraser, UIDETB::DrawShape::Circle);
    // The total is in units of full alpha, not bytes: 120 opaque pixels give 120.
    EXPECT_DOUBLE_EQ(wipe->m_maxAlpha, 120);
    EXPECT_DOUBLE_EQ(wipe->Coverage(), 1) << "a wiped picture starts whole";
    EXPECT_EQ(wipe->GetComponent<engine::Image>()->overrideTexture, wipe->m_nowTex);
    UIDETB* draw = Make(UIDETB::DrawType::Draw, UIDETB::DrawShape::Circle);
    EXPECT_DOUBLE_EQ(draw->Coverage(), 0) << "a painted picture starts transparent";
    EXPECT_EQ(draw->m_nowTex->pixels[0], 200) << "with the picture's colour";
}

// Centre by truncation toward zero; square |d| <= r, disc d^2 < r^2; x kept in 1..w-2, y in 1..h-1.
TEST_F(UIDETBTest, DabShapesAndEdges) {
    struct Case {
        const char* name;
        UIDETB::DrawShape shape;
        engine::Vector2 at;
        // Passed to Dab as its second argument; with false the square is used even when the shape
        // is Circle.
        bool chosen;
        Pixels expected;
    };
    // With r = 2 the squared distance must stay below 4: the eight neighbours have 1 or 2 and are
    // in, while (8, 5) has exactly 4 and is out.
    Pixels disc = {{6, 5}, {5, 5}, {7, 5}, {6, 4}, {6, 6}, {5, 4}, {5, 6}, {7, 4}, {7, 6}};
    // Local (0, 0) is the middle of the box and maps to pixel (6, 5). The top right case maps to
    // (11.9, 9.9), truncates to (11, 9) and keeps x 9..10, y 7..9 after clipping. At x = -6.5 the
    // centre is -0.5, which truncates to 0 and keeps x 1..2; rounding down to -1 would keep only x
    // = 1.
    const std::vector<Case> cases = {
        {"Square", UIDETB::DrawShape::Diamond, {0, 0}, true, Box(4, 8, 3, 7)},
        {"Disc", UIDETB::DrawShape::Circle, {0, 0}, true, disc},
        {"StrokesUseTheSquare", UIDETB::DrawShape::Circle, {0, 0}, false, Box(4, 8, 3, 7)},
        {"BottomLeftCorner", UIDETB::DrawShape::Diamond, {-6, -5}, true, Box(1, 2, 1, 2)},
        {"TopRightCorner", UIDETB::DrawShape::Diamond, {5.9f, 4.9f}, true, Box(9, 10, 7, 9)},
        {"TruncatedTowardZero", UIDETB::DrawShape::Diamond, {-6.5f, 0}, true, Box(1, 2, 3, 7)},
        {"Outside", UIDETB::DrawShape::Diamond, {-20, 0}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto type : {UIDETB::DrawType::Eraser, UIDETB::DrawType::Draw}) {
            UIDETB* op = Make(type, c.shape);
            op->Dab(c.at, c.chosen);
            EXPECT_EQ(Painted(op), c.expected);
        }
    }
}

// Strictly above the rate (painting) or below 1 - rate (wiping), out of 120 pixels.
TEST_F(UIDETBTest, CompletionThresholds) {
    struct Case {
        UIDETB::DrawType type;
        int opaque;  // pixels left with full alpha
        bool done;
    };
    // The rate is 0.75: 30 of 120 is exactly 0.25 and not yet wiped, 29 is about 0.242 and is; 90
    // of 120 is exactly 0.75 and not yet painted, 91 is about 0.758 and is.
    for (Case c : {Case{UIDETB::DrawType::Eraser, 30, false}, Case{UIDETB::DrawType::Eraser, 29, true},
                   Case{UIDETB::DrawType::Draw, 90, false}, Case{UIDETB::DrawType::Draw, 91, true}}) {
        UIDETB* op = Make(c.type, UIDETB::DrawShape::Circle);
        auto& px = op->m_nowTex->pixels;
        for (size_t i = 0; i < 120; ++i) px[i * 4 + 3] = i < static_cast<size_t>(c.opaque) ? 255 : 0;
        EXPECT_EQ(op->IsDone(), c.done) << static_cast<int>(c.type) << " " << c.opaque;
    }
}

TEST_F(UIDETBTest, AFullyTransparentPictureIsNeverDoneAndHasNoNaN) {
    UIDETB* op = Make(UIDETB::DrawType::Eraser, UIDETB::DrawShape::Circle, 0);
    EXPECT_DOUBLE_EQ(op->m_maxAlpha, 0);
    // With a total alpha of 0 a plain division would be 0 / 0, and NaN would fail this comparison.
    // A coverage of 0 is also below the wiping limit, so IsDone needs more than the threshold to
    // answer false.
    EXPECT_EQ(op->Coverage(), 0);
    EXPECT_FALSE(op->IsDone());
}

}  // namespace
