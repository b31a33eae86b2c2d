// The game on every screen shape a phone has: after the window is resized to it, the HUD, the
// chapter picker and every pop-up of every chapter can be reached, and the bag covers no pop-up's
// controls.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/TouchScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameDataManager.h"
#include "game/missions/MissionBase.h"
#include "game/missions/MissionManager.h"
#include "game/puzzles/DragBase.h"
#include "game/puzzles/OperationBase.h"
#include "game/puzzles/PopBase.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Start.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TestWorld.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};
// The shapes the game was played on; the reference 16:9 comes last, after the others.
constexpr Shape kShapes[] = {
    {"4:3", 1024, 768}, {"5:3", 800, 480}, {"20:9", 2400, 1080}, {"portrait", 1080, 1920}, {"16:9", 1920, 1080},
};

std::string PathOf(const engine::GameObject* object) {
    std::string path = object->name();
    for (const engine::GameObject* p = object->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b, float sliver) {
    float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > sliver && h > sliver;
}

class ScreenShapes : public testing_support::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_TRUE(StartGame());
    }
    void TearDown() override {
        engine::Screen::SetSize(1136, 640);
        GameWorld::TearDown();
    }
    // Resized, laid out, and every scale-in and fade come to rest.
    void Resize(const Shape& shape) {
        engine::Screen::SetSize(shape.width, shape.height);
        StepSeconds(0.5);
    }
    // A chapter's or pop-up's story chat covers the screen until it is read: closed, as after reading.
    void CloseChat() {
        StepSeconds(0.5);
        if (IsOpen(WindowName::Window_Chat)) WindowManager::Instance()->CloseWindow(WindowName::Window_Chat);
        StepSeconds(0.5);
    }
    // On screen, and a press at its centre reaches it.
    void ExpectReachable(const engine::GameObject* object, const Shape& shape) {
        ASSERT_NE(object, nullptr);
        const std::string path = PathOf(object);
        engine::Rect r = engine::RectTransform::Of(object)->ScreenRect();
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= shape.width + 0.5f &&
                    r.y + r.height <= shape.height + 0.5f)
            << path << " lies outside the " << shape.width << "x" << shape.height << " screen: " << r.x << "," << r.y
            << " " << r.width << "x" << r.height;
        engine::Vector2 point;
        std::string reason;
        EXPECT_TRUE(engine::TouchScript::CanReach(object, point, reason)) << path << ": " << reason;
    }
    void ExpectReachable(const std::string& path, const Shape& shape) {
        SCOPED_TRACE(path);
        ExpectReachable(engine::TouchScript::FindPath(path), shape);
    }
    // The shown controls under root: active buttons and the scene operations and drags that take
    // touches; with skipPops, none inside a pop-up.
    static std::vector<const engine::GameObject*> Controls(const engine::GameObject* root, bool skipPops = false) {
        std::vector<const engine::GameObject*> out;
        std::vector<engine::Graphic*> graphics;
        root->GetComponentsInChildren<engine::Graphic>(graphics);
        for (const engine::Graphic* g : graphics) {
            const engine::GameObject* go = g->gameObject();
            if (!g->raycastTarget || !g->enabled() || !go->activeInHierarchy()) continue;
            if (skipPops && InsidePop(go, root)) continue;
            const auto* button = go->GetComponent<engine::Button>();
            if ((button && button->interactable()) || go->GetComponent<OperationBase>() || go->GetComponent<DragBase>())
                out.push_back(go);
        }
        return out;
    }
    static bool InsidePop(const engine::GameObject* go, const engine::GameObject* root) {
        for (; go && go != root; go = go->parent())
            if (go->GetComponent<PopBase>()) return true;
        return false;
    }
    static engine::Rect BagRect() {
        return engine::RectTransform::Of(engine::TouchScript::FindPath("UIRoot/WindowDown/Window_Bag/Bar"))->ScreenRect();
    }
    void CheckPop(PopBase* pop, const Shape& shape) {
        const std::string name = pop->gameObject()->name();
        SCOPED_TRACE(name);
        auto* missions = MissionManager::Instance();
        missions->OpenPop(pop);
        CloseChat();
        const engine::Rect bag = BagRect();
        // The pop-up's frame (or its own picture where it shows no frame) leaves the HUD's
        // buttons that stay usable above it uncovered.
        UIRoot* root = UIRoot::Instance->get();
        const engine::RectTransform* frame = pop->m_ShowFg && root->m_PopFg && root->m_PopFg->enabled()
                                                 ? root->m_PopFgTrans.get()
                                                 : engine::RectTransform::Of(pop->gameObject());
        for (const char* node : {"BtnPopClose", "SkipBtn", "BtnHelp", "BtnShop", "BtnFreeGold"}) {
            const engine::GameObject* button = engine::TouchScript::FindPath(std::string("UIRoot/WindowDown/Window_Common/") + node);
            if (!button || !button->activeInHierarchy()) continue;
            EXPECT_FALSE(Overlap(engine::RectTransform::Of(button)->ScreenRect(), frame->ScreenRect(), 2))
                << "the HUD's " << node << " lies over the frame of " << name;
        }
        bool closes = false;
        for (const engine::GameObject* control : Controls(pop->gameObject())) {
            const engine::Rect r = engine::RectTransform::Of(control)->ScreenRect();
            EXPECT_FALSE(Overlap(r, bag, 2)) << PathOf(control) << " lies under the bag";
            const auto* button = control->GetComponent<engine::Button>();
            if (!button) continue;
            for (const auto& call : button->onClick.persistentCalls)
                if (call.method == "Btn_Close") {
                    closes = true;
                    ExpectReachable(control, shape);
                }
        }
        EXPECT_TRUE(closes) << name << " shows no close button";
        missions->ClosePop();
        CloseChat();
    }
};

// The close-ups of bag items of chapter N: templates of their own, named "M" + N + the item.
std::vector<std::string> BagCloseUps(int chapter) {
    std::vector<std::string> names;
    const std::string prefix = "M" + std::to_string(chapter);
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::SourceDir() + "/content/bundles/prefabs/missions")) {
        std::string file = entry.path().filename().string();
        if (file.rfind(prefix, 0) == 0 && file.size() > prefix.size() && !std::isdigit(static_cast<unsigned char>(file[prefix.size()])) &&
            file.ends_with(".tmpl.json"))
            names.push_back(file.substr(0, file.size() - std::string(".tmpl.json").size()));
    }
    return names;
}

// The title's chapter picker at every shape.
TEST_F(ScreenShapes, TheChapterPickerCanBeUsedAndClosed) {
    auto* title = Window<Window_Start>(WindowName::Window_Start);
    ASSERT_NE(title, nullptr);
    title->m_MissionSelectPanel->SetActive(true);
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Resize(shape);
        ASSERT_TRUE(title->m_Prev->gameObject()->activeSelf() || title->m_Next->gameObject()->activeSelf());
        for (const engine::Image* arrow : {title->m_Prev.get(), title->m_Next.get()})
            if (arrow->gameObject()->activeSelf()) ExpectReachable(arrow->gameObject(), shape);
        for (const char* node : {"BtnClose", "BtnPlay"})
            ExpectReachable(std::string("UIRoot/WindowDown/Window_Start/MissionSelectPanel/") + node, shape);
    }
}

// Every chapter with the HUD and the bag, at every shape: the HUD's buttons are on screen and
// take their taps, the bag covers no more of the chapter's first view than on the reference
// screen, and every pop-up of the chapter opens with a close button a finger reaches and no
// control under the bag.
TEST_F(ScreenShapes, EveryChaptersHudAndPopUpsFitEveryScreen) {
    WindowManager::Instance()->CloseWindow(WindowName::Window_Start);
    WindowManager::Instance()->OpenWindow(WindowName::Window_Bag);
    WindowManager::Instance()->OpenWindow(WindowName::Window_Common);
    auto* missions = MissionManager::Instance();
    for (int index = 0; index <= static_cast<int>(MissionName::Mission5); ++index) {
        SCOPED_TRACE("chapter index " + std::to_string(index));
        GameDataManager::GetMissionDatas(index);
        missions->OpenMission(index);
        StepSeconds(2.5);
        CloseChat();
        MissionBase* mission = missions->m_MissionNow.get();
        ASSERT_NE(mission, nullptr);
        std::vector<PopBase*> pops;
        mission->gameObject()->GetComponentsInChildren<PopBase>(pops, true);
        ASSERT_FALSE(pops.empty());
        // What the bag leaves free of the chapter's first view on the reference screen stays free.
        Resize({"reference", 1136, 640});
        std::vector<const engine::GameObject*> roomControls;
        for (const engine::GameObject* control : Controls(mission->gameObject(), true))
            if (!Overlap(engine::RectTransform::Of(control)->ScreenRect(), BagRect(), 2)) roomControls.push_back(control);
        ASSERT_FALSE(roomControls.empty());
        for (const auto& shape : kShapes) {
            SCOPED_TRACE(shape.name);
            Resize(shape);
            CloseChat();
            for (const engine::GameObject* control : roomControls)
                EXPECT_FALSE(Overlap(engine::RectTransform::Of(control)->ScreenRect(), BagRect(), 2))
                    << PathOf(control) << " lies under the bag";
            for (const char* node : {"BtnBackToStart", "BtnHelp", "BtnShop", "BtnFreeGold"})
                ExpectReachable(std::string("UIRoot/WindowDown/Window_Common/") + node, shape);
            for (PopBase* pop : pops) CheckPop(pop, shape);
            for (const std::string& name : BagCloseUps(index + 1)) {
                missions->OpenBagPop(name);
                PopBase* pop = missions->TopPop();
                ASSERT_TRUE(pop && pop->gameObject()->name() == name) << name;
                missions->ClosePop();
                CheckPop(pop, shape);
            }
        }
        engine::Screen::SetSize(1136, 640);
    }
}

}  // namespace
