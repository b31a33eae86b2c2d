// A change lays out again only the layout nodes it can reach; the boxes it leaves are the ones a
// layout of everything gives, on the game's own chapters and windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameDataManager.h"
#include "game/missions/MissionBase.h"
#include "game/missions/MissionManager.h"
#include "game/puzzles/PopBase.h"
#include "tests/game/GameWorld.h"

namespace {

struct BoxState {
    engine::RectTransform* rt;
    engine::Vector2 anchorMin, anchorMax, pivot, position, size;
    bool operator==(const BoxState& o) const {
        return rt == o.rt && anchorMin == o.anchorMin && anchorMax == o.anchorMax && pivot == o.pivot &&
               position == o.position && size == o.size;
    }
};

std::string PathOf(const engine::GameObject* g) {
    std::string path = g->name();
    for (g = g->parent(); g; g = g->parent()) path = g->name() + "/" + path;
    return path;
}

// Every box under the root canvases.
std::vector<BoxState> Boxes() {
    std::vector<BoxState> out;
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases())
        for (engine::RectTransform* rt : canvas->gameObject()->GetComponentsInChildren<engine::RectTransform>())
            out.push_back({rt, rt->anchorMin(), rt->anchorMax(), rt->pivot(), rt->anchoredPosition(), rt->sizeDelta()});
    return out;
}

bool IsLayoutNode(const engine::GameObject* g) {
    if (!g) return false;
    for (auto& c : g->components())
        if (c->uiKind() & engine::ui_kind::kLayoutController) return true;
    return false;
}

class LayoutRerun : public testing_support::GameWorld {
protected:
    // Layout as the frame runs it, until it settles.
    static void LayOutChanged() {
        for (int i = 0; i < 8; ++i) engine::Canvas::UpdateDirtyCanvases();
    }
    static void LayOutEverything() {
        for (int i = 0; i < 8; ++i) engine::Canvas::ForceUpdateCanvases();
    }

    // Resizes, then moves, every box that a layout node holds or that holds one, each change laid
    // out as the frame would and compared with everything laid out again.
    void CheckEveryLayoutBox(const std::string& where) {
        LayOutEverything();
        std::vector<engine::RectTransform*> targets;
        for (const BoxState& b : Boxes()) {
            const engine::GameObject* g = b.rt->gameObject();
            if (g->activeInHierarchy() && (IsLayoutNode(g) || IsLayoutNode(g->parent()))) targets.push_back(b.rt);
        }
        checked += targets.size();
        for (engine::RectTransform* rt : targets) {
            for (int change = 0; change < 2; ++change) {
                SCOPED_TRACE(where + ": " + PathOf(rt->gameObject()) + (change == 0 ? " resized" : " moved"));
                if (change == 0)
                    rt->SetSizeDelta(rt->sizeDelta() + engine::Vector2{13, 9});
                else
                    rt->SetAnchoredPosition(rt->anchoredPosition() + engine::Vector2{7, -5});
                LayOutChanged();
                const std::vector<BoxState> changed = Boxes();
                LayOutEverything();
                const std::vector<BoxState> whole = Boxes();
                ASSERT_EQ(changed.size(), whole.size());
                for (size_t i = 0; i < changed.size(); ++i)
                    EXPECT_TRUE(changed[i] == whole[i]) << PathOf(whole[i].rt->gameObject()) << " differs";
            }
        }
    }
    size_t checked = 0;
};

TEST_F(LayoutRerun, AChangeLeavesTheBoxesOfAWholeLayoutInEveryChapter) {
    ASSERT_TRUE(StartGame());
    CheckEveryLayoutBox("the title");
    MissionManager* missions = MissionManager::Instance();
    for (int chapter = 0; chapter < 5; ++chapter) {
        GameDataManager::GetMissionDatas(chapter);
        missions->OpenMission(chapter);
        ASSERT_TRUE(WaitFor([&] { return missions->MissionNowIndex() == chapter; })) << "chapter " << chapter + 1;
        Step(30);
        MissionBase* open = missions->m_MissionNow.get();
        ASSERT_TRUE(open);
        // Every pop-up shown at once, so their layout groups run too.
        for (auto& pop : open->m_Pops)
            if (PopBase* p = pop.get()) p->gameObject()->SetActive(true);
        CheckEveryLayoutBox("chapter " + std::to_string(chapter + 1));
    }
    EXPECT_GT(checked, 0u) << "the chapters hold layout nodes";
}

}  // namespace
