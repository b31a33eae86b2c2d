#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Player.h"
#include "engine/template/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

engine::RectTransform* MakeCanvas() {
    auto* rt = engine::RectTransform::Create("Canvas");
    rt->gameObject()->AddComponent<engine::Canvas>();
    rt->gameObject()->AddComponent<engine::GraphicRaycaster>();
    return rt;
}

// A root with 39 groups of 50 boxes (2,000 nodes), every tenth box a button.
nlohmann::json TwoThousandNodes() {
    nlohmann::json groups = nlohmann::json::array();
    for (int g = 0; g < 39; ++g) {
        nlohmann::json boxes = nlohmann::json::array();
        for (int b = 0; b < 50; ++b) {
            nlohmann::json comps = nlohmann::json::array(
                {{{"type", "Image"}, {"fields", {{"color", {1, 1, 1, 0.5}}, {"raycastTarget", b % 2 == 0}}}}});
            if (b % 10 == 0) comps.push_back({{"type", "Button"}, {"fields", {{"targetGraphic", {{"ref", "."}}}}}});
            boxes.push_back({{"name", "Box" + std::to_string(b)},
                             {"rect", {{"pos", {b * 10, g * 10}}, {"size", {40, 40}}}},
                             {"components", comps}});
        }
        groups.push_back({{"name", "Group" + std::to_string(g)}, {"children", boxes}});
    }
    return {{"format", 1}, {"root", {{"name", "Big"}, {"children", groups}}}};
}

void BM_InstantiateTemplate(benchmark::State& state) {
    engine::Player player;
    auto* canvas = MakeCanvas();
    std::string error;
    auto tmpl = engine::Template::FromJson(TwoThousandNodes(), "Big", error);
    if (!tmpl) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        engine::GameObject* copy = tmpl->Instantiate(canvas->gameObject());
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        engine::GameObject::DestroyImmediate(copy);
        player.Frame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tmpl->nodes().size()));
    state.counters["nodes"] = static_cast<double>(tmpl->nodes().size());
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

void BM_RaycastCanvas(benchmark::State& state) {
    engine::Player player;
    auto* canvas = MakeCanvas();
    for (int i = 0; i < 2000; ++i) {
        auto* rt = engine::RectTransform::Create("E", canvas->gameObject());
        rt->SetAnchoredPosition({static_cast<float>(i % 50) * 20 - 500, static_cast<float>(i / 50) * 15 - 300});
        rt->SetSizeDelta({30, 30});
        rt->gameObject()->AddComponent<engine::Image>();
    }
    std::vector<engine::RaycastResult> hits;
    for (auto _ : state) {
        hits.clear();
        engine::GraphicRaycaster::RaycastAll({568, 320}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["elements"] = 2000;
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastCanvas)->Unit(benchmark::kMicrosecond);

}  // namespace
