/*
 * Renders small UI scenes offscreen with the hole, distortion and particle-clip materials and
 * checks single pixels. The fixture lays an opaque green ground first, so wherever a material
 * draws nothing that green shows through. A test adds boxes, sets material parameters by name,
 * calls Draw to step the world and render it, then reads pixels with At and compares them with
 * Near. A parameter changed after a Draw needs another Draw before it can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Application.h"
#include "engine/frontend/OffscreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

using engine::Color;
using engine::Image;
using engine::Material;
using engine::RectTransform;
using engine::Vector2;

namespace {

constexpr int kW = 480, kH = 320;

// The three material effects on an unscaled 480x320 canvas, drawn offscreen as the window would
// draw them. The picture is written beside the build for a look by eye.
class EffectsRender : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::SetSize(kW, kH);
        canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<engine::Canvas>();
        std::string error;
        offscreen = engine::OffscreenRenderer::Create(kW, kH, error);
        ASSERT_TRUE(offscreen) << error;
        // Created first so that later boxes are drawn over it. Its colour is repeated in kGround;
        // the two must stay equal or the comparisons with the ground fail.
        Box("Ground", nullptr, {0, 0}, {kW, kH}, {0.2f, 0.6f, 0.3f, 1});
    }
    void TearDown() override {
        offscreen.reset();
        TestWorld::TearDown();
    }
    // A box centred at pos from the screen's (or its parent's) centre, y up.
    Image* Box(const std::string& name, RectTransform* parent, Vector2 pos, Vector2 size, Color color) {
        auto* rt = RectTransform::Create(name, (parent ? parent : canvas)->gameObject());
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->color = color;
        return image;
    }
    void Draw() {
        Step();
        offscreen->DrawFrame();
    }
    // A pixel by canvas coordinates (from the screen's centre, y up).
    Color At(Vector2 p) const {
        // Image rows count from the top, so y is flipped: (-100, 40) becomes column -100 + 240 =
        // 140 and row 160 - 40 = 120.
        return offscreen->PixelAt(static_cast<int>(p.x + kW / 2.f), static_cast<int>(kH / 2.f - p.y));
    }
    void Save(const std::string& name) {
        std::string error;
        const std::string path = testing_support::BuildDir() + "/" + name;
        EXPECT_TRUE(engine::WritePngFile(path, offscreen->Capture(), error)) << error;
    }
    // Compares red, green and blue separately and ignores alpha. The default of 0.04 is about 10
    // steps of 255, well below the gap between the ground and its darkened form.
    static bool Near(Color a, Color b, float tolerance = 0.04f) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
    }

    RectTransform* canvas = nullptr;
    std::unique_ptr<engine::OffscreenRenderer> offscreen;
};

const Color kGround{0.2f, 0.6f, 0.3f, 1};

TEST_F(EffectsRender, TheGuideDarkensAllButItsHole) {
    Image* guide = Box("Guide", nullptr, {}, {kW, kH}, {0, 0, 0, 0.7f});
    guide->material = std::make_shared<Material>(Material::kHoleMask);
    guide->material->SetVector("_Center", {-100, 40, 0, 0});
    guide->material->SetFloat("_Silder", 50);
    Draw();
    Save("effects-guide.png");
    // Black at alpha 0.7 leaves 30% of the ground: (0.06, 0.18, 0.09).
    const Color dark{kGround.r * 0.3f, kGround.g * 0.3f, kGround.b * 0.3f, 1};
    EXPECT_TRUE(Near(At({-100, 40}), kGround)) << "the hole's centre";
    EXPECT_TRUE(Near(At({-100 + 46, 40}), kGround)) << "just inside the edge";
    EXPECT_TRUE(Near(At({-100, 40 - 46}), kGround));
    EXPECT_TRUE(Near(At({-100 + 30, 40 + 30}), kGround)) << "inside on a diagonal (42 from the centre)";
    EXPECT_TRUE(Near(At({-100 + 54, 40}), dark)) << "just outside";
    EXPECT_TRUE(Near(At({-100 + 38, 40 + 38}), dark)) << "outside on a diagonal (54 from the centre)";
    EXPECT_TRUE(Near(At({200, -140}), dark)) << "a far corner";
    EXPECT_TRUE(Near(At({-230, 150}), dark));
}

// The box covers x 0 to 200. _Center counts from the box's own centre, so 100 - 100 puts the hole
// at screen x 0, and its left half lies where the box has nothing to draw.
TEST_F(EffectsRender, AHoleReachingPastTheBoxLeavesNoDarkOutsideIt) {
    Image* guide = Box("Guide", nullptr, {100, 0}, {200, 200}, {0, 0, 0, 0.7f});
    guide->material = std::make_shared<Material>(Material::kHoleMask);
    guide->material->SetVector("_Center", {-100, 0, 0, 0});  // on the box's left edge
    guide->material->SetFloat("_Silder", 60);
    Draw();
    EXPECT_TRUE(Near(At({-30, 0}), kGround)) << "left of the box";
    EXPECT_TRUE(Near(At({20, 0}), kGround)) << "inside the hole, inside the box";
    EXPECT_FALSE(Near(At({60, 0}), kGround)) << "in the box, past the hole";
    EXPECT_FALSE(Near(At({10, 80}), kGround));
}

TEST_F(EffectsRender, TheHazeSwaysItsStripsAndFollowsTheScroll) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = texture->height = 32;
    texture->pixels.assign(32 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) texture->SetPixel(x, y, (x / 4) % 2 ? Color{0.9f, 0.3f, 0.1f, 1} : Color{1, 0.9f, 0.4f, 1});
    texture->Apply();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, 32, 32};
    Image* haze = Box("Haze", nullptr, {0, 0}, {160, 160}, Color::white());
    haze->sprite = sprite;
    haze->material = std::make_shared<Material>(Material::kDistortion);
    haze->material->SetFloat("_DistortionPower", 0.06f);
    // Scans 15 rows from left to right across the undistorted edge at x = -80 and keeps the first
    // column that is not ground. Equal columns collapse in the set, so a straight edge gives one
    // entry and swaying strips give several.
    auto leftEdges = [&] {
        std::set<int> edges;
        for (int y = -70; y <= 70; y += 10)
            for (int x = -100; x <= -60; ++x)
                if (!Near(At({static_cast<float>(x), static_cast<float>(y)}), kGround)) {
                    edges.insert(x);
                    break;
                }
        return edges;
    };
    Draw();
    Save("effects-haze.png");
    const std::set<int> swayed = leftEdges();
    EXPECT_GE(swayed.size(), 4u) << "the picture's left edge differs from strip to strip";
    haze->material->SetFloat("_DistortionPower", 0);
    Draw();
    EXPECT_EQ(leftEdges().size(), 1u) << "without power it is a plain picture";
    haze->material->SetFloat("_DistortionPower", 0.06f);
    haze->material->SetFloat("_DistortionScrollY", 0.25f);
    Draw();
    EXPECT_NE(leftEdges(), swayed) << "the scroll moves the waves";
}

// The box spans x 60 to 180 and y -50 to 50. The spark, offset from it by (50, 40), spans x 120 to
// 220 and y -10 to 90, so it sticks out on the right and at the top.
TEST_F(EffectsRender, AParticleClipMaterialKeepsItsGraphicsInsideItsRectangle) {
    Image* box = Box("Box", nullptr, {120, 0}, {120, 100}, {0.3f, 0.3f, 0.3f, 1});
    auto clip = std::make_shared<Material>(Material::kParticleClip);
    engine::Vector3 c[4];
    // Corner 0 supplies the lower limits and corner 2 the upper ones. They are copied as plain
    // numbers, so moving the box afterwards would not move the clip.
    RectTransform::Of(box->gameObject())->GetWorldCorners(c);
    clip->SetFloat("_MinX", c[0].x);
    clip->SetFloat("_MinY", c[0].y);
    clip->SetFloat("_MaxX", c[2].x);
    clip->SetFloat("_MaxY", c[2].y);
    const Color yellow{1, 0.85f, 0.1f, 1};
    Image* spark = Box("Spark", RectTransform::Of(box->gameObject()), {50, 40}, {100, 100}, yellow);
    spark->material = clip;
    Image* plain = Box("Plain", nullptr, {-120, 0}, {60, 60}, yellow);
    Draw();
    Save("effects-particle-mask.png");
    EXPECT_TRUE(Near(At({150, 30}), yellow)) << "inside the box";
    EXPECT_TRUE(Near(At({190, 30}), kGround)) << "right of the box";
    EXPECT_TRUE(Near(At({150, 70}), kGround)) << "above the box";
    EXPECT_TRUE(Near(At({-120, 0}), yellow)) << "graphics without the material are not clipped";
    (void)plain;
}

// All three at once, for the screenshot.
TEST_F(EffectsRender, ATestSceneWithTheHoleTheHazeAndAMaskedBox) {
    Image* haze = Box("Haze", nullptr, {-120, -40}, {160, 140}, {1, 0.7f, 0.3f, 1});
    haze->material = std::make_shared<Material>(Material::kDistortion);
    haze->material->SetFloat("_DistortionPower", 0.05f);
    haze->material->SetFloat("_DistortionScrollY", 0.1f);
    Image* box = Box("Box", nullptr, {120, -40}, {140, 120}, {0.25f, 0.25f, 0.35f, 1});
    auto clip = std::make_shared<Material>(Material::kParticleClip);
    engine::Vector3 c[4];
    RectTransform::Of(box->gameObject())->GetWorldCorners(c);
    clip->SetFloat("_MinX", c[0].x);
    clip->SetFloat("_MinY", c[0].y);
    clip->SetFloat("_MaxX", c[2].x);
    clip->SetFloat("_MaxY", c[2].y);
    // The sparks share one clip and step down to the right. The first, at x -80 with half-width
    // 18, straddles the box's left edge at -70; the last, at x 100, starts at 82 and lies wholly
    // past the right edge at 70.
    for (int i = 0; i < 5; ++i)
        Box("Spark" + std::to_string(i), RectTransform::Of(box->gameObject()), {-80.f + 45.f * i, 50.f - 20.f * i},
            {36, 36}, {1, 0.9f, 0.2f, 1})
            ->material = clip;
    Image* guide = Box("Guide", nullptr, {}, {kW, kH}, {0, 0, 0, 0.65f});
    guide->material = std::make_shared<Material>(Material::kHoleMask);
    guide->material->SetVector("_Center", {120, -40, 0, 0});
    guide->material->SetFloat("_Silder", 90);
    Draw();
    Save("effects-scene.png");
    EXPECT_FALSE(Near(At({-120, -40}), kGround)) << "the haze is drawn (darkened)";
    // This point is 80 from the hole's centre, within the radius of 90, and 10 past the box's
    // right edge at 190.
    EXPECT_TRUE(Near(At({120 + 70 + 10, -40}), kGround)) << "in the hole, beside the box";
    EXPECT_FALSE(Near(At({-230, 150}), kGround)) << "darkened outside the hole";
}

}  // namespace
