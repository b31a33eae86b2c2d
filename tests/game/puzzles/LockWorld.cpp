/*
 * Prepares the world the lock tests run in and lets them act on a lock as a player would. SetUp
 * puts the templates, skip prices and item rows in place before the chapter opens; tests then open
 * close-ups through the mission manager. Taps go through the engine's reach test, and skips
 * through the HUD window's callback.
 */
#include "tests/game/puzzles/LockWorld.h"

#include <filesystem>

#include "engine/core/FileIO.h"
#include "engine/input/TouchScript.h"
#include "game/flow/GameDataManager.h"
#include "game/windows/Window_Common.h"
#include "tests/game/TestItems.h"

namespace testing_support {

namespace {
std::map<std::string, std::string> LockTemplates() {
    std::map<std::string, std::string> files;
    // Not recursive: a file x.json here becomes the key "puzzles/x.json", and one that can't be
    // read becomes an empty string.
    const std::filesystem::path root = SourceDir() + "/tests/game/puzzles/content";
    for (const auto& entry : std::filesystem::directory_iterator(root))
        if (entry.is_regular_file())
            files["puzzles/" + entry.path().filename().string()] = engine::ReadFile(entry.path().string()).value_or("");
    return files;
}
}  // namespace

void LockWorld::SetUp() {
    MissionWorld::SetUp();
    AddTestPrefabs(LockTemplates());
    std::map<std::string, int> skips;
    // Each kind forms its id as in "TestMoveLockSkip", and the price is 5 throughout.
    for (const char* kind : {"Move", "Rotate", "Slider", "Sprite", "Text", "Click", "Select", "Swap", "Chess", "Maze",
                             "SetItem", "SetItemAny"})
        skips[std::string("Test") + kind + "LockSkip"] = 5;
    SetSkipPrices(skips);
    testing_support::ReadItemRows(R"({"Infos":[{"Texts":["TestGemA","UiKnob","0",""]},)"
                                  R"({"Texts":["TestGemB","UiLock","0",""]},{"Texts":["TestGem","UiButton","0",""]}]})");
    ASSERT_NE(OpenTestMission(), nullptr);
    StepSeconds(2.5);  // the loading cover has faded
}

LockBase* LockWorld::OpenCloseUp(const std::string& name) {
    missions->OpenBagPop(name);
    StepSeconds(0.4);  // the pop-up layer has scaled up
    // A name without a close-up and a component that is no LockBase both give null, which OpenLock
    // reports.
    auto it = missions->m_BagPopDic.find(name);
    return it == missions->m_BagPopDic.end() ? nullptr : dynamic_cast<LockBase*>(it->second.get());
}

void LockWorld::ClearChapters() {
    missions->ClearAll();
    // The destroyed objects go at the end of a frame, so one passes before the chapter is built
    // again.
    Step();
    EXPECT_NE(OpenTestMission(), nullptr);
    StepSeconds(2.5);
}

bool LockWorld::TakesTaps(LockBase* lock, int index) {
    engine::Vector2 point;
    std::string reason;
    return engine::TouchScript::CanReach(lock->m_Triggers.at(static_cast<size_t>(index))->gameObject(), point, reason);
}

bool LockWorld::TapTrigger(LockBase* lock, int index) {
    engine::Vector2 point;
    std::string reason;
    const engine::GameObject* trigger = lock->m_Triggers.at(static_cast<size_t>(index))->gameObject();
    // Asking first makes a covered trigger fail with its reason instead of letting the tap land on
    // whatever covers it.
    if (!engine::TouchScript::CanReach(trigger, point, reason)) {
        ADD_FAILURE() << "cannot tap trigger " << index << " (" << trigger->name() << "): " << reason;
        return false;
    }
    TapAt(point);
    return true;
}

bool LockWorld::SkipOffered() {
    return static_cast<bool>(Window<Window_Common>(WindowName::Window_Common)->m_SkipCallBack);
}

bool LockWorld::PaySkip() {
    if (!SkipOffered()) return false;
    Window<Window_Common>(WindowName::Window_Common)->Btn_Skip();
    return true;
}

engine::GameObject* LockWorld::Child(LockBase* lock, const std::string& name) {
    engine::GameObject* child = lock->gameObject()->FindChild(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

}  // namespace testing_support
