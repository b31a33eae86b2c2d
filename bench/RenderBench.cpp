/*
 * Builds one fixed scene, draws it once untimed, then alternates timed redraws of it with a plain
 * fill of the same rectangles. The loop that creates the elements also records each one's screen
 * box, so the scene and the reference stay in step only while both are edited together. The player
 * runs a single frame before the timing, so the measured work is the drawing alone.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Player.h"
#include "engine/frontend/OffscreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "DrawScene.h"
#include "Reference.h"

namespace {

using bench::FillBoxes;
using bench::PlainBox;

// 2,000 elements on a 1136x640 screen: flat boxes, translucent sprites (some turned), short texts,
// and ten masked panels, drawn through the software renderer the headless screenshot uses, against
// filling their boxes with a plain loop.
void BM_DrawCanvasOffscreen(benchmark::State& state) {
    engine::Player player;
    engine::Screen::SetSize(1136, 640);
    auto* canvas = bench::CreateCanvas();
    auto sprite = bench::GreySprite();

    std::vector<PlainBox> boxes;
    engine::RectTransform* panel = canvas;
    for (int i = 0; i < 2000; ++i) {
        // Each panel becomes the parent of the 199 elements after it: panel 200 holds 201 to 399.
        if (i % 200 == 0) {
            panel = engine::RectTransform::Create("Panel" + std::to_string(i), canvas->gameObject());
            panel->SetSizeDelta({1000, 560});
            // Centred on the screen: (1136 - 1000) / 2 = 68 and (640 - 560) / 2 = 40.
            boxes.push_back({68, 40, 1000, 560});
            panel->gameObject()->AddComponent<engine::Mask>();
            panel->gameObject()->AddComponent<engine::Image>()->color = {0.1f, 0.1f, 0.1f, 1};
            continue;
        }
        auto* rt = engine::RectTransform::Create("E", panel->gameObject());
        rt->SetAnchoredPosition({static_cast<float>(i % 50) * 22 - 540, static_cast<float>(i / 50) * 14 - 280});
        rt->SetSizeDelta({40, 30});
        // From centre-based, y-up positions to a top-left, y-down box: i = 51 sits at (-518,
        // -266), giving x = -518 + 568 - 20 = 30 and y = 320 + 266 - 15 = 571. Masking and turning
        // are not reflected here.
        boxes.push_back({(i % 50) * 22 - 540 + 568 - 20, 320 - ((i / 50) * 14 - 280) - 15, 40, 30});
        if (i % 10 == 0) {
            auto* text = rt->gameObject()->AddComponent<engine::Text>();
            text->text = i % 20 == 0 ? "设置" : "Play";
            text->fontSize = 18;
        } else {
            // The remainders overlap to mix cases: 42 is translucent, has the sprite and is
            // turned, while 1 is an opaque flat box.
            auto* image = rt->gameObject()->AddComponent<engine::Image>();
            image->color = {1, 1, 1, i % 3 == 0 ? 0.5f : 1.f};
            if (i % 2 == 0) image->sprite = sprite;
            if (i % 7 == 0) rt->SetLocalRotationZ(30);
        }
    }
    std::string error;
    auto offscreen = engine::OffscreenRenderer::Create(1136, 640, error);
    if (!offscreen) {
        state.SkipWithError(error.c_str());
        return;
    }
    player.Frame();
    offscreen->DrawFrame();  // textures and text lines made once
    // FillBoxes has this size built in and does not check the vector's.
    std::vector<uint32_t> frame(1136 * 640);
    bench::Reference ref(state);
    for (auto _ : state) {
        ref.Measure([&] { offscreen->DrawFrame(); });
        ref.Baseline([&] { FillBoxes(frame, boxes); });
    }
    ref.Report();
    state.counters["elements"] = 2000;
    // With manual time the rate divides by the measured drawing time, leaving out the reference
    // fills.
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawCanvasOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
