// The fifth chapter's class, the last cut-scene and the ending, on a small test chapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SoundManager.h"
#include "game/missions/Mission5.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Chat.h"
#include "game/windows/Window_Anim.h"
#include "game/windows/Window_Start.h"
#include "tests/game/TestItems.h"
#include "tests/game/missions/MissionWorld.h"

namespace {

using testing_support::MissionWorld;

// Places are given by hand here, 100 apart for images 64 wide, so none covers another. There is no
// Button component; tests call the handlers directly.
std::string Image(const std::string& name, int x, int y, bool shown, bool taps) {
    return R"({"name": ")" + name + R"(", "rect": {"pos": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "size": [64, 64]}, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, )" + (shown ? "1" : "0") +
           R"(], "raycastTarget": )" + (taps ? "true" : "false") + "}}]}";
}

// The images start as in an untouched room: ice box and mirror spots visible and tappable; door,
// mirrors and lights hidden. The first test resets the room to this state by hand, so a change
// here must be made there too.
std::string Chapter() {
    return R"({"format": 1, "root": {
 "name": "Mission5", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
 "components": [{"type": "Mission5", "fields": {
   "m_Pops": [], "m_OperationDatas": [{"m_ChapterOperationDatas": []}], "m_ChapterLocks": [{"m_Locks": []}],
   "m_BalloonTrans": {"ref": "Balloon"}, "m_GetM5Key3": {"ref": "Key3"}, "m_GetM5Key4": {"ref": "Key4"},
   "m_IceBox": {"ref": "IceBox"}, "m_GetM5Door2": {"ref": "Door"},
   "m_SetMirrowTriggers": [{"ref": "MirrorSpot1"}, {"ref": "MirrorSpot2"}], "m_Mirrows": [{"ref": "Mirror1"}, {"ref": "Mirror2"}],
   "m_Lights": [{"ref": "Light0"}, {"ref": "Light1"}, {"ref": "Light2"}]}}],
 "children": [)" +
           Image("Balloon", -400, 200, true, true) + "," + Image("Key3", -300, 200, true, false) + "," +
           Image("Key4", -200, 200, true, false) + "," + Image("IceBox", -100, 200, true, true) + "," +
           Image("Door", 0, 200, false, false) + "," + Image("MirrorSpot1", 100, 200, true, true) + "," +
           Image("MirrorSpot2", 200, 200, true, true) + "," + Image("Mirror1", 300, 200, false, false) + "," +
           Image("Mirror2", 400, 200, false, false) + "," + Image("Light0", -300, 0, false, false) + "," +
           Image("Light1", -200, 0, false, false) + "," + Image("Light2", -100, 0, false, false) + R"(
 ]}})";
}

// The name is both the node's and the AnimationEvent method its button calls, so tapping "Anim5"
// runs Anim5.
std::string CutScene(const std::string& name) {
    return R"({"format": 1, "root": {"name": ")" + name + R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
 "components": [{"type": "AnimationEvent"}, {"type": "Image"},
   {"type": "Button", "fields": {"onClick": [{"target": {"ref": "", "comp": "AnimationEvent"}, "method": ")" + name + R"("}]}}]}})";
}

// Fixture for the chapter at data index 4. Besides the flags and the bag it replaces the
// process-wide URL opener and records each address in a list.
class Mission5Test : public MissionWorld {
protected:
    void SetUp() override {
        MissionWorld::SetUp();
        testing_support::AddTestPrefabs(
            {{"Mission5.tmpl.json", Chapter()}, {"Anim4.tmpl.json", CutScene("Anim4")}, {"Anim5.tmpl.json", CutScene("Anim5")}});
        for (const char* name : {"M5Mirrow1", "M5Mirrow2"}) (*GameDataManager::m_BagItemDic)[name] = {name, "BagSlot", "0", ""};
        testing_support::AddItemTexts({"M5Mirrow1", "M5Mirrow2", "2069"});
        // Gives each chat a single line, whose id is one of the text rows added just above, so a
        // few clicks end it.
        for (const char* id : {"14", "17", "18"}) (*GameDataManager::m_ChatParagraphDic)[id] = {"M5Mirrow1"};
        // Links land in the list instead of a browser, so a test can count them.
        engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
        Fresh({"WatchChat14"});
    }
    // The opener captures this fixture: later tests in the process must not call into it.
    void TearDown() override {
        engine::Application::SetUrlOpener(nullptr);
        MissionWorld::TearDown();
    }
    // Unlike the other fixture's Fresh, this one adds no flags of its own; a test that wants
    // WatchChat14 set has to pass it.
    static void Fresh(const std::vector<std::string>& flags) {
        GameDataManager::GetMissionDatas(4);
        GameDataManager::ClearMissionDatas(4);
        GameDataManager::m_MissionDic->Clear();
        GameDataManager::m_BagData->clear();
        for (const auto& f : flags) GameDataManager::SaveOperationData(f);
    }
    Mission5* Open() {
        GameDataManager::GetMissionDatas(4);
        Bag()->ResetBagInfo();
        missions->OpenMission(MissionName::Mission5);
        StepSeconds(2.5);
        return dynamic_cast<Mission5*>(missions->m_MissionNow.get());
    }
    // -1 for a null reference, so it fails a check for 0 as well as one for 1.
    static float Alpha(const engine::Ref<engine::Image>& image) { return image ? image->color.a : -1; }
    // Null when no chat is open. Ask again after stepping time, since the window may have closed.
    Window_Chat* Chat() { return IsOpen(WindowName::Window_Chat) ? Window<Window_Chat>(WindowName::Window_Chat) : nullptr; }
    // Clicks until the chat closes, but at most 20 times, so a chat that does not end fails the
    // checks after it instead of hanging the run.
    void EndChat() {
        for (int i = 0; i < 20 && Chat(); ++i) {
            Chat()->Btn_ContentClick();
            StepSeconds(0.5);
        }
    }
    std::vector<std::string> opened;
};

// Over all 24 orders of the four conditions, the show runs once, from the last.
TEST_F(Mission5Test, TheLastConditionRunsTheLightShowInEveryOrder) {
    Mission5* m = Open();
    ASSERT_NE(m, nullptr);
    // Has to start sorted: next_permutation stops after the highest order, so another start would
    // skip some of the 4! = 24.
    std::vector<int> order = {0, 1, 2, 3};
    // Meets one condition as play would. The mirrors need their selected item and save their own
    // flags; for the curtain and the box the flag is saved first, because the methods check which
    // flags are set.
    auto meet = [&](int condition) {
        switch (condition) {
            case 0:
            case 1:
                GiveItem("M5Mirrow" + std::to_string(condition + 1), true);
                condition == 0 ? m->Btn_SetMirrow1() : m->Btn_SetMirrow2();
                break;
            case 2:
                GameDataManager::SaveOperationData("RemoveM5Curtain");
                m->RemoveM5Curtain();
                break;
            default:
                GameDataManager::SaveOperationData("BreakM5Box");
                m->BreakM5Box();
        }
    };
    int orders = 0;
    do {
        // Back to the start of the room, in place.
        Fresh({"WatchChat14"});
        // One chapter serves all 24 runs, so what a run changed is put back by hand. An image left
        // out would carry its end state into the next order and hide an error there.
        for (auto* image : {m->m_IceBox.get(), m->m_SetMirrowTriggers[0].get(), m->m_SetMirrowTriggers[1].get()}) {
            image->color = engine::Color::white();
            image->raycastTarget = true;
        }
        for (auto* image : {m->m_GetM5Door2.get(), m->m_Mirrows[0].get(), m->m_Mirrows[1].get(), m->m_Lights[0].get(),
                            m->m_Lights[1].get(), m->m_Lights[2].get()}) {
            image->color = {1, 1, 1, 0};
            image->raycastTarget = false;
        }
        std::string name;
        for (int c : order) name += std::to_string(c);
        for (size_t i = 0; i < order.size(); ++i) {
            meet(order[i]);
            StepSeconds(1.05);
            // The door takes taps only after the fourth condition (i is 3), already while the
            // light show is running.
            EXPECT_EQ(m->m_GetM5Door2->raycastTarget, i == 3) << name << " after " << i + 1;
            if (i < 3) {
                EXPECT_FLOAT_EQ(Alpha(m->m_Lights[2]), 0) << name << " after " << i + 1;
            }
        }
        // 1.05 s into the show the last light is no longer full; 3.1 s later the lights and the
        // ice box are gone and the door is fully visible.
        EXPECT_LT(Alpha(m->m_Lights[2]), 1) << name << ": fading out with the box";
        StepSeconds(3.1);
        EXPECT_FLOAT_EQ(Alpha(m->m_Lights[0]), 0) << name;
        EXPECT_FLOAT_EQ(Alpha(m->m_IceBox), 0) << name;
        EXPECT_FALSE(m->m_IceBox->raycastTarget) << name;
        EXPECT_FLOAT_EQ(Alpha(m->m_GetM5Door2), 1) << name;
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 24);
}

TEST_F(Mission5Test, RestoreShowsTheDoorWithoutTheLightsAndThePlacedMirrors) {
    // All four conditions are met in the save, so the chapter must show the result of the light
    // show without playing it again.
    Fresh({"WatchChat14", "SetM5Mirrow1", "SetM5Mirrow2", "RemoveM5Curtain", "BreakM5Box"});
    Mission5* m = Open();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(Alpha(m->m_GetM5Door2), 1);
    EXPECT_TRUE(m->m_GetM5Door2->raycastTarget);
    EXPECT_FLOAT_EQ(Alpha(m->m_IceBox), 0);
    EXPECT_FALSE(m->m_IceBox->raycastTarget);
    for (const auto& light : m->m_Lights) EXPECT_FLOAT_EQ(Alpha(light), 0);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_FLOAT_EQ(Alpha(m->m_Mirrows[k]), 1);
        EXPECT_FALSE(m->m_SetMirrowTriggers[k]->raycastTarget);
    }
    // Taken door: neither the door nor the ice box comes back.
    missions->ClearAll();
    Step(2);
    // With the door taken, the ice box must stay hidden too, although the door that replaced it is
    // no longer there.
    Fresh({"WatchChat14", "SetM5Mirrow1", "SetM5Mirrow2", "RemoveM5Curtain", "BreakM5Box", "GetM5Door2"});
    m = Open();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(Alpha(m->m_GetM5Door2), 0);
    EXPECT_FLOAT_EQ(Alpha(m->m_IceBox), 0);
    EXPECT_FALSE(m->m_IceBox->raycastTarget);
}

TEST_F(Mission5Test, MirrorsNeedTheirItemAndLaddersOfferKeysNotYetTaken) {
    Mission5* m = Open();
    ASSERT_NE(m, nullptr);
    m->Btn_SetMirrow1();
    EXPECT_FALSE(GameDataManager::GetOpreationData("SetM5Mirrow1"));
    // Mirror 2 is selected at spot 1 and must be kept, since the next call still uses it at spot
    // 2.
    GiveItem("M5Mirrow2", true);
    m->Btn_SetMirrow1();  // the wrong mirror
    EXPECT_FALSE(GameDataManager::GetOpreationData("SetM5Mirrow1"));
    m->Btn_SetMirrow2();
    EXPECT_TRUE(GameDataManager::GetOpreationData("SetM5Mirrow2"));
    EXPECT_FALSE(m->m_SetMirrowTriggers[1]->raycastTarget);
}

// A key is in reach, until taken, wherever the ladder stands: under key 3 from the start
// ("GetSetM5Ladder1" at 0), under key 4 once placed there ("GetSetM5Ladder2" at 1), in the bag
// under neither; the same after a restart as after the ladder's own moves.
struct LadderCase {
    // Becomes part of the test's name, where GoogleTest allows no spaces or punctuation.
    const char* name;
    int ladder1, ladder2;  // the two places' saved states
    // Flags of the keys already taken.
    std::vector<std::string> taken;
    bool key3, key4;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside LadderCase;
// otherwise failures would print raw bytes.
void PrintTo(const LadderCase& c, std::ostream* os) { *os << c.name; }

class LadderKeys : public Mission5Test, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(LadderKeys, AKeyTakesTapsWhereTheLadderStands) {
    const LadderCase& c = GetParam();
    std::vector<std::string> flags{"WatchChat14"};
    flags.insert(flags.end(), c.taken.begin(), c.taken.end());
    Fresh(flags);
    // Saved after Fresh, which would wipe them, and before Open, which restores from them.
    GameDataManager::SaveMissionData("GetSetM5Ladder1", std::to_string(c.ladder1));
    GameDataManager::SaveMissionData("GetSetM5Ladder2", std::to_string(c.ladder2));
    Mission5* m = Open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_GetM5Key3->raycastTarget, c.key3) << "key 3 after the restore";
    EXPECT_EQ(m->m_GetM5Key4->raycastTarget, c.key4) << "key 4 after the restore";

    // The ladder's moves from under key 3, as its operations run them: taken, put under key 4,
    // taken again, put back.
    struct Move {
        const char* key;
        int value;
        void (Mission5::*action)();
        bool key3, key4;
    };
    // True while key 3 has not been taken: has3 and has4 say whether a key is still there to
    // offer.
    const bool has3 = std::find(c.taken.begin(), c.taken.end(), "GetM5Key3") == c.taken.end();
    const bool has4 = std::find(c.taken.begin(), c.taken.end(), "GetM5Key4") == c.taken.end();
    // Brings every case to the same start for the moves, whatever place it was restored in.
    GameDataManager::SaveMissionData("GetSetM5Ladder2", "0");
    // A round trip whose last step equals the first. In the case UnderKey4, with key 3 taken, only
    // the third move makes a key tappable, and that is key 4.
    for (const Move& move : {Move{"GetSetM5Ladder1", 0, &Mission5::GetSetM5Ladder10, has3, false},
                             Move{"GetSetM5Ladder1", 1, &Mission5::GetSetM5Ladder11, false, false},
                             Move{"GetSetM5Ladder2", 1, &Mission5::GetSetM5Ladder21, false, has4},
                             Move{"GetSetM5Ladder2", 0, &Mission5::GetSetM5Ladder20, false, false},
                             Move{"GetSetM5Ladder1", 0, &Mission5::GetSetM5Ladder10, has3, false}}) {
        // The state is saved before the action runs, because the action works out from it which
        // key is in reach.
        GameDataManager::SaveMissionData(move.key, std::to_string(move.value));
        (m->*move.action)();
        EXPECT_EQ(m->m_GetM5Key3->raycastTarget, move.key3) << move.key << " " << move.value;
        EXPECT_EQ(m->m_GetM5Key4->raycastTarget, move.key4) << move.key << " " << move.value;
    }
}

// The two numbers are the saved states: 0, 0 is under key 3, 1, 0 in the bag, 1, 1 under key 4.
INSTANTIATE_TEST_SUITE_P(
    Places, LadderKeys,
    ::testing::Values(LadderCase{"FreshStart", 0, 0, {}, true, false},
                      LadderCase{"UnderKey3Taken", 0, 0, {"GetM5Key3"}, false, false},
                      LadderCase{"InTheBag", 1, 0, {}, false, false},
                      LadderCase{"UnderKey4", 1, 1, {"GetM5Key3"}, false, true},
                      LadderCase{"UnderKey4Taken", 1, 1, {"GetM5Key3", "GetM5Key4"}, false, false},
                      LadderCase{"BackUnderKey3", 0, 0, {"GetM5Key4"}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mission5Test, BalloonStepsAndItsTopText) {
    Mission5* m = Open();
    ASSERT_NE(m, nullptr);
    // Three stops, then round to the first again.
    for (float x : {50.f, 100.f, 150.f, 50.f}) {
        m->Btn_MoveBalloon();
        StepSeconds(0.6);
        EXPECT_NEAR(m->m_BalloonTrans->anchoredPosition().x, x, 0.01);
    }
    // The top text is the row "2069" in the player's language.
    EXPECT_EQ(UIRoot::Instance->get()->m_TopText->text, LanguageManager::Instance()->GetText("2069"));
    // With its taps off the balloon jumps at once: no time passes between call and check. The last
    // stop was 50, so it goes to 100 and keeps its height of 200.
    m->m_BalloonTrans->GetComponent<engine::Image>()->raycastTarget = false;
    m->m_BalloonTrans->SetAnchoredPosition({-400, 200});
    m->Btn_MoveBalloon();
    EXPECT_EQ(m->m_BalloonTrans->anchoredPosition(), (engine::Vector2{100, 200}));
}

TEST_F(Mission5Test, FinishTalksFirstThenTheEndingReturnsToTheTitle) {
    Mission5* m = Open();
    ASSERT_NE(m, nullptr);
    m->Btn_Finish();
    StepSeconds(0.5);
    ASSERT_NE(Chat(), nullptr);
    EXPECT_EQ(Chat()->m_ParagraphId, "17");
    EXPECT_FALSE(IsOpen(WindowName::Window_Anim));
    EndChat();
    // The first chat leaves no flag behind; that it was heard is remembered only by the chapter
    // object.
    EXPECT_FALSE(GameDataManager::GetOpreationData("WatchChat17"));

    SoundManager* sound = SoundManager::Instance();
    ASSERT_TRUE(sound && sound->m_ASBGM);
    EXPECT_FALSE(sound->m_ASBGM->isPaused()) << "the chapter's music plays through the first chat";
    // The second call, after the chat, goes on to the cut-scene.
    m->Btn_Finish();
    Step(2);
    ASSERT_TRUE(IsOpen(WindowName::Window_Anim));
    EXPECT_TRUE(sound->m_ASBGM->isPaused()) << "the music pauses for the last cut-scene";
    // The single child below shows that this call added no second scene.
    m->Btn_Finish();  // leaving already: ignored
    Step(2);
    auto* anim = Window<Window_Anim>(WindowName::Window_Anim);
    EXPECT_EQ(anim->gameObject()->childCount(), 1u);
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Anim/Anim5"));
    StepSeconds(0.5);
    ASSERT_NE(Chat(), nullptr);
    EXPECT_EQ(Chat()->m_ParagraphId, "18");
    // The link must wait until the closing chat has ended.
    EXPECT_TRUE(opened.empty());
    EndChat();
    StepSeconds(2);
    EXPECT_FALSE(IsOpen(WindowName::Window_Anim));
    EXPECT_TRUE(IsOpen(WindowName::Window_Start));
    // The loading cover must be clear again, or it would hide the title.
    EXPECT_FLOAT_EQ(UIRoot::Instance->get()->m_LoadingBg->color.a, 0);
    ASSERT_EQ(opened.size(), 1u);
    // rfind with position 0 tests only for the beginning, so the address itself is not fixed here.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
    // The ending saves nothing: the chapter's flags are as they were.
    EXPECT_FALSE(GameDataManager::GetOpreationData("WatchChat18"));
}

// Without its chat the last cut-scene still ends the game.
TEST_F(Mission5Test, TheEndingRunsAtOnceWhenItsChatCannotStart) {
    // SetUp enters the chat again for the next test, so removing it from the shared dictionary
    // does not spread.
    GameDataManager::m_ChatParagraphDic->erase("18");
    Mission5* m = Open();
    ASSERT_NE(m, nullptr);
    // Skips the first talk, so a single Btn_Finish starts the cut-scene.
    m->m_Step = 1;
    m->Btn_Finish();
    Step(2);
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Anim/Anim5"));
    StepSeconds(2);
    EXPECT_FALSE(IsOpen(WindowName::Window_Chat));
    EXPECT_TRUE(IsOpen(WindowName::Window_Start));
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
