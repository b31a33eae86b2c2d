// UI trees: template instantiation and destruction per node, raycasts, and the idle frame of a live
// tree. Each reports its ratio against a plain reference timed in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Player.h"
#include "engine/template/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "Reference.h"

namespace {

engine::RectTransform* MakeCanvas() {
    auto* rt = engine::RectTransform::Create("Canvas");
    rt->gameObject()->AddComponent<engine::Canvas>();
    rt->gameObject()->AddComponent<engine::GraphicRaycaster>();
    return rt;
}

// A root with groups of up to 50 boxes, `nodes` nodes in all, every tenth box a button.
nlohmann::json TemplateOf(int nodes) {
    nlohmann::json groups = nlohmann::json::array();
    int left = nodes - 1;
    for (int g = 0; left > 0; ++g) {
        --left;
        nlohmann::json boxes = nlohmann::json::array();
        for (int b = 0; b < 50 && left > 0; ++b, --left) {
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

// The reference for instantiation and destruction: the same tree as plain structs, one name, one
// box and one component record per node, allocated and freed.
struct PlainNode {
    std::string name;
    float box[8] = {};
    std::vector<std::unique_ptr<int[]>> components;
    std::vector<std::unique_ptr<PlainNode>> children;
};

std::unique_ptr<PlainNode> PlainCopy(const engine::Template& tmpl) {
    std::vector<PlainNode*> made;
    made.reserve(tmpl.nodes().size());
    auto root = std::make_unique<PlainNode>();
    made.push_back(root.get());
    for (size_t i = 1; i < tmpl.nodes().size(); ++i) {
        auto node = std::make_unique<PlainNode>();
        node->name = "Box" + std::to_string(i % 50);
        node->components.push_back(std::make_unique<int[]>(16));
        made.push_back(node.get());
        made[i / 50]->children.push_back(std::move(node));
    }
    return root;
}

std::shared_ptr<engine::Template> Load(benchmark::State& state, int nodes) {
    std::string error;
    auto tmpl = engine::Template::FromJson(TemplateOf(nodes), "Big", error);
    if (!tmpl) state.SkipWithError(error.c_str());
    return tmpl;
}

// Instantiation alone (the destruction and a frame follow, untimed).
void BM_InstantiateTemplate(benchmark::State& state) {
    engine::Player player;
    auto* canvas = MakeCanvas();
    auto tmpl = Load(state, 2000);
    if (!tmpl) return;
    bench::Reference ref(state);
    for (auto _ : state) {
        engine::GameObject* copy = nullptr;
        ref.Measure([&] { copy = tmpl->Instantiate(canvas->gameObject()); });
        engine::GameObject::DestroyImmediate(copy);
        player.Frame();
        ref.Baseline([&] { benchmark::DoNotOptimize(PlainCopy(*tmpl)); });
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tmpl->nodes().size()));
    state.counters["nodes"] = static_cast<double>(tmpl->nodes().size());
    ref.Report(static_cast<double>(tmpl->nodes().size()), "us_per_node");
}
BENCHMARK(BM_InstantiateTemplate)->UseManualTime()->Unit(benchmark::kMillisecond);

// Instantiation plus destruction of a 2,000-node template, and the next frame: the cost per node
// of a pop-up opened and closed.
void BM_InstantiateAndDestroyTemplate(benchmark::State& state) {
    engine::Player player;
    auto* canvas = MakeCanvas();
    auto tmpl = Load(state, 2000);
    if (!tmpl) return;
    bench::Reference ref(state);
    for (auto _ : state) {
        ref.Measure([&] {
            engine::GameObject::DestroyImmediate(tmpl->Instantiate(canvas->gameObject()));
            player.Frame();
        });
        ref.Baseline([&] { PlainCopy(*tmpl).reset(); });
    }
    state.counters["nodes"] = static_cast<double>(tmpl->nodes().size());
    ref.Report(static_cast<double>(tmpl->nodes().size()), "us_per_node");
}
BENCHMARK(BM_InstantiateAndDestroyTemplate)->UseManualTime()->Unit(benchmark::kMillisecond);

// Destruction alone of a fresh copy (before its first frame, as a pop-up closed at once), at
// several sizes: a linear destroy keeps us_per_node flat.
void BM_DestroyTemplate(benchmark::State& state) {
    engine::Player player;
    auto* canvas = MakeCanvas();
    auto tmpl = Load(state, static_cast<int>(state.range(0)));
    if (!tmpl) return;
    bench::Reference ref(state);
    for (auto _ : state) {
        engine::GameObject* copy = tmpl->Instantiate(canvas->gameObject());
        ref.Measure([&] { engine::GameObject::DestroyImmediate(copy); });
        player.Frame();
        auto plain = PlainCopy(*tmpl);
        ref.Baseline([&] { plain.reset(); });
    }
    state.counters["nodes"] = static_cast<double>(tmpl->nodes().size());
    ref.Report(static_cast<double>(tmpl->nodes().size()), "us_per_node");
}
BENCHMARK(BM_DestroyTemplate)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->ArgName("nodes")->UseManualTime()->Unit(benchmark::kMillisecond);

// An idle frame (nothing changes) with a live tree of N nodes, against a frame of the same player
// while empty, timed before the tree is built and after it is gone.
void BM_IdleUiFrame(benchmark::State& state) {
    engine::Player player;
    bench::Reference ref(state);
    constexpr int kReferenceFrames = 2000;
    player.Frame();
    ref.BaselineBlock(kReferenceFrames, [&] { player.Frame(); });
    auto* canvas = MakeCanvas();
    auto tmpl = Load(state, static_cast<int>(state.range(0)));
    if (!tmpl) return;
    tmpl->Instantiate(canvas->gameObject());
    player.Frame();
    for (auto _ : state) ref.Measure([&] { player.Frame(); });
    engine::GameObject::DestroyImmediate(canvas->gameObject());
    player.Frame();
    ref.BaselineBlock(kReferenceFrames, [&] { player.Frame(); });
    state.counters["nodes"] = static_cast<double>(tmpl->nodes().size());
    ref.Report();
}
BENCHMARK(BM_IdleUiFrame)->Arg(100)->Arg(1000)->Arg(2000)->Arg(10000)->ArgName("nodes")->UseManualTime()->Unit(benchmark::kMicrosecond);

// An idle frame of a laid-out UI: N fitted lists of 10 labels and a picture each. The reference is
// the same frame after one write to a layout field outside the UI (a loose layout element), which
// makes the canvas compare every layout input it read, as each idle frame did before writes were
// counted.
void BM_IdleLayoutFrame(benchmark::State& state) {
    engine::Player player;
    auto* canvas = MakeCanvas();
    const int lists = static_cast<int>(state.range(0));
    for (int l = 0; l < lists; ++l) {
        auto* list = engine::RectTransform::Create("List" + std::to_string(l), canvas->gameObject());
        list->gameObject()->AddComponent<engine::VerticalLayoutGroup>()->spacing = 2;
        list->gameObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i)
            engine::RectTransform::Create("Label", list->gameObject())->gameObject()->AddComponent<engine::Text>()->text =
                "Label " + std::to_string(i);
        engine::RectTransform::Create("Picture", list->gameObject())->gameObject()->AddComponent<engine::Image>();
    }
    auto* loose = engine::GameObject::Create("Loose")->AddComponent<engine::LayoutElement>();
    player.Frame();
    player.Frame();
    bench::Reference ref(state);
    float width = 1;
    for (auto _ : state) {
        ref.Measure([&] { player.Frame(); });
        loose->m_MinWidth = width = -width;
        ref.Baseline([&] { player.Frame(); });
    }
    state.counters["layout_nodes"] = static_cast<double>(lists * 12);
    ref.Report();
}
BENCHMARK(BM_IdleLayoutFrame)->Arg(20)->Arg(200)->ArgName("lists")->Iterations(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A tap's raycast over 2,000 images, against a plain loop testing the point against 2,000 boxes.
void BM_RaycastCanvas(benchmark::State& state) {
    engine::Player player;
    auto* canvas = MakeCanvas();
    std::vector<engine::Rect> boxes;
    for (int i = 0; i < 2000; ++i) {
        auto* rt = engine::RectTransform::Create("E", canvas->gameObject());
        engine::Vector2 pos{static_cast<float>(i % 50) * 20 - 500, static_cast<float>(i / 50) * 15 - 300};
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta({30, 30});
        rt->gameObject()->AddComponent<engine::Image>();
        boxes.push_back(engine::Rect(pos.x + 568 - 15, pos.y + 320 - 15, 30, 30));
    }
    std::vector<engine::RaycastResult> hits;
    std::vector<const engine::Rect*> plainHits;
    bench::Reference ref(state);
    for (auto _ : state) {
        ref.Measure([&] {
            hits.clear();
            engine::GraphicRaycaster::RaycastAll({568, 320}, hits);
            benchmark::DoNotOptimize(hits.data());
        });
        ref.Baseline([&] {
            plainHits.clear();
            for (const auto& box : boxes)
                if (box.Contains({568, 320})) plainHits.push_back(&box);
            benchmark::DoNotOptimize(plainHits.data());
        });
    }
    state.counters["elements"] = 2000;
    state.counters["hits"] = static_cast<double>(hits.size());
    ref.Report();
}
BENCHMARK(BM_RaycastCanvas)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
