// One frame of a scene with 200 frame-animated images and 20 heat hazes running: the frame's
// logic alone (routines, tweens, layout), against a frame of the same player before the scene is
// built; and the frame drawn offscreen with the haze strips, against filling the 220 boxes with a
// plain loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Player.h"
#include "engine/frontend/OffscreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/effects/HotAir.h"
#include "game/puzzles/effects/PlayFrameBySprites.h"
#include "Reference.h"

namespace {

using bench::FillBoxes;
using bench::PlainBox;

// Four flat 32 x 32 sprites, shared by the whole scene. Every byte of a texture has the same
// value, 40, 100, 160 or 220, so the largest still fits in a uint8_t.
std::vector<std::shared_ptr<engine::Sprite>> Frames() {
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    for (int i = 0; i < 4; ++i) {
        auto texture = std::make_shared<engine::Texture2D>();
        texture->width = texture->height = 32;
        texture->pixels.assign(32 * 32 * 4, static_cast<uint8_t>(60 * i + 40));
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->texture = texture;
        sprite->rect = {0, 0, 32, 32};
        frames.push_back(sprite);
    }
    return frames;
}

// Builds the animated images and hazes, and returns a pixel box of the same size and place for
// each. Objects are placed from the canvas centre with y up, boxes by their top left corner with y
// down.
std::vector<PlainBox> BuildScene() {
    std::vector<PlainBox> boxes;
    // The box sums below rely on this size: 568 and 320 are half of it. The offscreen renderer and
    // the plain frame buffer use the same numbers.
    engine::Screen::SetSize(1136, 640);
    auto* canvas = engine::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<engine::Canvas>();
    const auto frames = Frames();
    for (int i = 0; i < 200; ++i) {
        auto* rt = engine::RectTransform::Create("Anim", canvas->gameObject());
        rt->SetAnchoredPosition({static_cast<float>(i % 20) * 54 - 520, static_cast<float>(i / 20) * 40 - 200});
        rt->SetSizeDelta({40, 30});
        // For i = 45 the image is at 5 * 54 - 520 = -250 and 2 * 40 - 200 = -120, so its box
        // starts at -250 + 568 - 20 = 298 and 320 + 120 - 15 = 425.
        boxes.push_back({(i % 20) * 54 - 520 + 568 - 20, 320 - ((i / 20) * 40 - 200) - 15, 40, 30});
        // The object is inactive while its fields are filled, so code that runs on activation
        // finds the sprites and speed already set.
        rt->gameObject()->SetActive(false);
        rt->gameObject()->AddComponent<engine::Image>();
        auto* anim = rt->gameObject()->AddComponent<PlayFrameBySprites>();
        anim->m_SpriteList = frames;
        anim->m_PlayType = i % 2 ? PlayFrameType::PingPong : PlayFrameType::Forward;
        anim->m_PlaySpd = 0.05f;
        rt->gameObject()->SetActive(true);
    }
    for (int i = 0; i < 20; ++i) {
        auto* rt = engine::RectTransform::Create("Haze", canvas->gameObject());
        rt->SetAnchoredPosition({static_cast<float>(i % 5) * 220 - 440, static_cast<float>(i / 5) * 140 - 210});
        rt->SetSizeDelta({180, 120});
        // For i = 7 the haze is at 0 and -70, so its box starts at 568 - 90 = 478 and 320 + 70 -
        // 60 = 330.
        boxes.push_back({(i % 5) * 220 - 440 + 568 - 90, 320 - ((i / 5) * 140 - 210) - 60, 180, 120});
        rt->gameObject()->SetActive(false);
        auto* image = rt->gameObject()->AddComponent<engine::Image>();
        image->sprite = frames[static_cast<size_t>(i) % frames.size()];
        // Each haze gets a material of its own, so a value set on one does not show on the others.
        image->material = std::make_shared<engine::Material>(engine::Material::kDistortion);
        auto* haze = rt->gameObject()->AddComponent<HotAir>();
        haze->m_XOffset = 1;
        haze->m_YOffset = 1;
        haze->m_Time = 2;
        haze->m_Power = 0.03f;
        rt->gameObject()->SetActive(true);
    }
    return boxes;
}

void BM_EffectsFrame(benchmark::State& state) {
    engine::Player player;
    bench::Reference ref(state);
    player.Frame();
    // The baseline must come before BuildScene, because the same player runs the full scene
    // afterwards.
    ref.BaselineBlock(2000, [&] { player.Frame(); });
    BuildScene();
    // The first frame after building runs untimed, so that one-off set-up does not count.
    player.Frame();
    for (auto _ : state) ref.Measure([&] { player.Frame(); });
    ref.Report();
    state.counters["animations"] = 200;
    state.counters["hazes"] = 20;
}
BENCHMARK(BM_EffectsFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The baseline here needs no player, so it can alternate with the measured frames, unlike the
// empty-player baseline above.
void BM_EffectsFrameDrawn(benchmark::State& state) {
    engine::Player player;
    const std::vector<PlainBox> boxes = BuildScene();
    std::string error;
    auto offscreen = engine::OffscreenRenderer::Create(1136, 640, error);
    if (!offscreen) {
        state.SkipWithError(error.c_str());
        return;
    }
    // One frame is run and drawn before timing, to leave first-use costs out.
    player.Frame();
    offscreen->DrawFrame();
    std::vector<uint32_t> frame(1136 * 640);
    bench::Reference ref(state);
    for (auto _ : state) {
        // The frame runs before the drawing, so the picture shows the state that frame has just
        // produced.
        ref.Measure([&] {
            player.Frame();
            offscreen->DrawFrame();
        });
        ref.Baseline([&] { FillBoxes(frame, boxes); });
    }
    ref.Report();
    state.counters["animations"] = 200;
    state.counters["hazes"] = 20;
}
BENCHMARK(BM_EffectsFrameDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
