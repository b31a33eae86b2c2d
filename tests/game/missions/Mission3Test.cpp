// The fourth chapter's class (template and save "Mission4") on a small test chapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/flow/GameDataManager.h"
#include "game/missions/Mission3.h"
#include "game/missions/PanelBase.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Chat.h"
#include "tests/game/TestItems.h"
#include "tests/game/missions/MissionWorld.h"

namespace {

using testing_support::MissionWorld;

// The template is registered as Mission4.tmpl.json, yet the component inside it is Mission3. The
// start values differ from what the tests wait for, so a pass can't come from the template itself:
// Fish has alpha 0, Beach is inactive, and Box stands at (-300, 250), which is neither the point
// where the shot puts it first nor the one where it comes to rest.
const char* const kChapter = R"({"format": 1, "root": {
 "name": "Mission4", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
 "components": [{"type": "Mission3", "fields": {
   "m_Pops": [], "m_OperationDatas": [{"m_ChapterOperationDatas": []}], "m_ChapterLocks": [{"m_Locks": []}],
   "m_FishImage": {"ref": "Fish"}, "m_M3BoxTrans": {"ref": "Box"}, "m_ShotStoneTrans": {"ref": "Stone"},
   "m_PanelBeach": {"ref": "Beach", "comp": "PanelBase"}}}],
 "children": [
  {"name": "Fish", "rect": {"pos": [200, -100], "size": [80, 80]}, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]},
  {"name": "Box", "rect": {"pos": [-300, 250], "size": [60, 60]}, "components": [{"type": "Image"}]},
  {"name": "Stone", "rect": {"pos": [-500, 0], "size": [30, 30]}, "components": [{"type": "Image"}]},
  {"name": "Beach", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
   "components": [{"type": "PanelBase"}, {"type": "Image"}]}
 ]}})";

// A cut-scene whose tap stands for its animation's event key.
std::string CutScene(const std::string& name) {
    // The name goes in twice, as the node's name and as the method the button calls on
    // AnimationEvent, so a cut-scene must be named exactly like its event method.
    return R"({"format": 1, "root": {"name": ")" + name + R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
 "components": [{"type": "AnimationEvent"}, {"type": "Image"},
   {"type": "Button", "fields": {"onClick": [{"target": {"ref": "", "comp": "AnimationEvent"}, "method": ")" + name + R"("}]}}]}})";
}

class Mission3Test : public MissionWorld {
protected:
    // WatchChat10 is saved for the tests as a chat already seen, so the opening cut-scene doesn't
    // cover the chapter. The last test resets without it to get the opening back.
    void SetUp() override {
        MissionWorld::SetUp();
        testing_support::AddTestPrefabs({{"Mission4.tmpl.json", kChapter}, {"Anim3.tmpl.json", CutScene("Anim3")}});
        (*GameDataManager::m_ChatParagraphDic)["10"] = {"M3FishKey"};
        for (const char* name : {"M3FishWorm", "M3FishKey"}) (*GameDataManager::m_BagItemDic)[name] = {name, "BagSlot", "0", ""};
        testing_support::AddItemTexts({"M3FishWorm", "M3FishKey"});
        (*GameDataManager::m_ChatParagraphDic)["11"] = {"M3FishKey"};
        (*GameDataManager::m_ChatParagraphDic)["12"] = {"M3FishKey"};
        Fresh({"WatchChat10"});
    }
    // Resets the state shared through GameDataManager. The flags go in last, because the clearing
    // before them would wipe them. Index 3 counts from zero and belongs to MissionName::Mission4.
    static void Fresh(const std::vector<std::string>& flags) {
        GameDataManager::GetMissionDatas(3);
        GameDataManager::ClearMissionDatas(3);
        GameDataManager::m_MissionDic->Clear();
        GameDataManager::m_BagData->clear();
        for (const auto& f : flags) GameDataManager::SaveOperationData(f);
    }
    // Opens the chapter from whatever flags and bag are stored, then runs 2.5 s so that the
    // opening has passed. The result is null if the running mission is not a Mission3, which is
    // why the tests assert on it before use.
    Mission3* Open() {
        GameDataManager::GetMissionDatas(3);
        Bag()->ResetBagInfo();
        missions->OpenMission(MissionName::Mission4);
        StepSeconds(2.5);
        return dynamic_cast<Mission3*>(missions->m_MissionNow.get());
    }
    // Stands for a restart: the chapter is built anew while the saved flags stay. The earlier
    // chapter pointer must not be used afterwards, so the callers assign the result over it.
    Mission3* Recreate() {
        missions->ClearAll();
        Step(2);
        return Open();
    }
    // A missing image gives -1, which lies outside the alpha range and so fails a check for 0 as
    // well as one for 1.
    static float Alpha(engine::Image* image) { return image ? image->color.a : -1; }
    static bool Flag(const std::string& key) { return GameDataManager::GetOpreationData(key); }
    Window_Chat* Chat() { return IsOpen(WindowName::Window_Chat) ? Window<Window_Chat>(WindowName::Window_Chat) : nullptr; }
};

TEST_F(Mission3Test, FishNeedsTheWormAndItsKeyClearsTheFish) {
    Mission3* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(*GameDataManager::m_MissionFileName, "Mission4");
    chapter->Btn_Fish();
    EXPECT_FALSE(chapter->m_SetFish) << "nothing selected: nothing happens";

    GiveItem("M3FishWorm", true);
    chapter->Btn_Fish();
    EXPECT_TRUE(chapter->m_SetFish);
    EXPECT_TRUE(Flag("SetM3Fish"));
    EXPECT_EQ(std::count(GameDataManager::m_BagData->begin(), GameDataManager::m_BagData->end(), "M3FishWorm"), 0);
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(Alpha(chapter->m_FishImage.get()), 1);
    // The shake begins after 3 s and keeps going.
    StepSeconds(2.5);
    // By now 3.7 s have passed since the worm was used (1.2 + 2.5), so the shake is running and
    // two samples 0.13 s apart must differ.
    float a = chapter->m_FishImage->rectTransform()->localRotationZ();
    StepSeconds(0.13);
    EXPECT_NE(a, chapter->m_FishImage->rectTransform()->localRotationZ());

    // The same handler now takes the other branch: with the fish in place, the tap yields the key
    // and switches the placed flag off again.
    chapter->Btn_Fish();
    EXPECT_TRUE(Flag("GetM3FishKey"));
    EXPECT_FALSE(Flag("SetM3Fish"));
    // The entry is still in the dictionary although the flag reads false, so the flag is cleared
    // by overwriting its value and not by erasing it. The assert also guards the dereference
    // below.
    ASSERT_TRUE(GameDataManager::m_MissionDic->Find("SetM3Fish"));
    EXPECT_EQ(*GameDataManager::m_MissionDic->Find("SetM3Fish"), "");
    StepSeconds(1.5);
    EXPECT_EQ(std::count(GameDataManager::m_BagData->begin(), GameDataManager::m_BagData->end(), "M3FishKey"), 1);
    chapter->Btn_Fish();  // the key is taken once
    StepSeconds(0.5);
    EXPECT_EQ(std::count(GameDataManager::m_BagData->begin(), GameDataManager::m_BagData->end(), "M3FishKey"), 1);

    // The fish stays away after a restart because its flag was cleared when the key was taken.
    chapter = Recreate();
    ASSERT_NE(chapter, nullptr);
    EXPECT_FALSE(chapter->m_SetFish);
    EXPECT_FLOAT_EQ(Alpha(chapter->m_FishImage.get()), 0);
}

// The first sample comes 2.5 s after opening, so a restored fish can't wait the 3 s that a newly
// placed one waits before it shakes.
TEST_F(Mission3Test, APlacedFishIsRestoredShaking) {
    Fresh({"WatchChat10", "SetM3Fish"});
    Mission3* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    EXPECT_TRUE(chapter->m_SetFish);
    EXPECT_FLOAT_EQ(Alpha(chapter->m_FishImage.get()), 1);
    float a = chapter->m_FishImage->rectTransform()->localRotationZ();
    StepSeconds(0.13);
    EXPECT_NE(a, chapter->m_FishImage->rectTransform()->localRotationZ());
}

TEST_F(Mission3Test, RoadEndBlacksOutAndPlaysItsChatEveryTimeWithoutTheMap) {
    Mission3* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    // Two rounds show that the chat repeats: WatchChat11 stays unset after it has played, and
    // closing the window lets the second round prove that a new one opened.
    for (int round = 0; round < 2; ++round) {
        chapter->Btn_RodeEndClick();
        StepSeconds(3);
        Window_Chat* chat = Chat();
        ASSERT_NE(chat, nullptr) << round;
        EXPECT_EQ(chat->m_ParagraphId, "11");
        EXPECT_FALSE(Flag("WatchChat11"));
        chat->Close();
        Step(2);
    }
    // The flag is added while the chapter runs, without a restart, so the handler has to look it
    // up at the tap and not just at opening.
    GameDataManager::SaveOperationData("GetM3Map");
    chapter->Btn_RodeEndClick();
    StepSeconds(1.5);
    EXPECT_TRUE(chapter->m_PanelBeach->gameObject()->activeInHierarchy());
    ASSERT_NE(Chat(), nullptr);
    EXPECT_EQ(Chat()->m_ParagraphId, "12");
}

TEST_F(Mission3Test, TheShotKnocksTheBoxOutOfTheNest) {
    Mission3* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    chapter->PreShotM3BirdNest();
    // No time is stepped before this check, so the box must jump to the start of its fall within
    // the call itself.
    EXPECT_EQ(chapter->m_M3BoxTrans->anchoredPosition(), (engine::Vector2{-342, 192}));
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Alpha(chapter->m_ShotStoneTrans->GetComponent<engine::Image>()), 0);
    StepSeconds(1.0);
    engine::Vector2 at = chapter->m_M3BoxTrans->anchoredPosition();
    // The fall has had 1.3 s in all. The small tolerance allows for an animated end value, while
    // the restore test below compares the position exactly.
    EXPECT_NEAR(at.x, Mission3::kBoxRestX, 0.01);
    EXPECT_NEAR(at.y, Mission3::kBoxRestY, 0.01);
    EXPECT_NEAR(chapter->m_M3BoxTrans->localRotationZ(), Mission3::kBoxRestAngle, 0.01);
}

TEST_F(Mission3Test, TheShotBoxIsRestoredWhereItLanded) {
    // The flag alone stands for the shot here; the test above calls the handler without saving it.
    Fresh({"WatchChat10", "ShotM3BirdNest"});
    Mission3* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->m_M3BoxTrans->anchoredPosition(), (engine::Vector2{Mission3::kBoxRestX, Mission3::kBoxRestY}));
    EXPECT_FLOAT_EQ(chapter->m_M3BoxTrans->localRotationZ(), Mission3::kBoxRestAngle);
    EXPECT_FLOAT_EQ(Alpha(chapter->m_ShotStoneTrans->GetComponent<engine::Image>()), 0);
}

TEST_F(Mission3Test, OpeningCutSceneUntilItsChatWasSeenAndTheDoorLeadsOn) {
    Fresh({});
    Mission3* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    ASSERT_TRUE(IsOpen(WindowName::Window_Anim));
    // The tap calls Anim3 on AnimationEvent, which closes the cut-scene and leads to chat 10.
    // Closing that chat is the step after which WatchChat10 reads as set.
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Anim/Anim3"));
    StepSeconds(1);
    EXPECT_FALSE(IsOpen(WindowName::Window_Anim));
    ASSERT_NE(Chat(), nullptr);
    EXPECT_EQ(Chat()->m_ParagraphId, "10");
    Chat()->Close();
    Step(2);
    EXPECT_TRUE(Flag("WatchChat10"));
    chapter = Recreate();
    ASSERT_NE(chapter, nullptr);
    EXPECT_FALSE(IsOpen(WindowName::Window_Anim)) << "seen once, the opening does not play again";
    chapter->Btn_OpenDoor();
    StepSeconds(3);
    // The index counts from zero and the file name from one, so index 4 goes with Mission5.
    EXPECT_EQ(testing_support::OpenMissionIndex(), 4);
    EXPECT_EQ(*GameDataManager::m_MissionFileName, "Mission5");
}

}  // namespace
