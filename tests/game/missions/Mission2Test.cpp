/*
 * Builds a small copy of the second chapter from JSON templates and drives it through engine
 * frames, checking the seesaw puzzle, the timed animations, the opening cut-scene and the way to
 * the next chapter. The fixture registers templates and bag items, wipes the progress, and opens
 * the chapter. Tests then tap objects by scene path or call the chapter's methods, step simulated
 * time and compare fields. Progress lives in the static GameDataManager, so it outlasts the
 * chapter object; a restart is played by clearing the chapter and opening it again over the same
 * data. Pointers into the old chapter must be fetched anew after that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/TouchScript.h"
#include "game/flow/GameDataManager.h"
#include "game/missions/AnimationEvent.h"
#include "game/missions/Mission2.h"
#include "game/puzzles/mission2/Pop2Seesaw.h"
#include "game/windows/Window_Bag.h"
#include "tests/game/TestItems.h"
#include "tests/game/missions/MissionWorld.h"

namespace {

using testing_support::MissionWorld;

// Template of one seesaw plate; p runs from 0 to 3 and puts it at x -150, -50, 50 or 150. The
// image starts transparent with raycastTarget off, so a plate can be neither seen nor tapped until
// it is placed. The click passes p to Btn_GetPlate, so p must match the plate's position in
// m_PlateImages.
std::string Plate(int p) {
    const std::string n = std::to_string(p);
    return R"({"name": "Plate)" + n + R"(", "rect": {"pos": [)" + std::to_string(-150 + 100 * p) +
           R"(, -120], "size": [60, 30]}, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}},
      {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Pop2Seesaw", "comp": "Pop2Seesaw"}, "method": "Btn_GetPlate", "arg": )" +
           n + R"(}]}}]})";
}

// Template of the tap area for one side: side 0 at x 150, side 1 at x -150, matching Holder0 and
// Holder1 in Chapter(). The click passes s to Btn_SetPlate, which places the plate in hand on that
// side.
std::string Side(int s) {
    const std::string n = std::to_string(s);
    return R"({"name": "Side)" + n + R"(", "rect": {"pos": [)" + std::to_string(s == 0 ? 150 : -150) +
           R"(, 60], "size": [120, 80]}, "components": [{"type": "Image"},
      {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Pop2Seesaw", "comp": "Pop2Seesaw"}, "method": "Btn_SetPlate", "arg": )" +
           n + R"(}]}}]})";
}

// Scene of the whole chapter, with refs written as paths below the root. The start values are the
// baselines of later checks: biscuits at x -400, the bird at x 157, the bucket 100 high. The
// seesaw must stay first in m_Pops, because Seesaw() reads index 0, and it starts inactive until
// OpenPop shows it. The lists of trigger images, plates and holders are in index order, since the
// tests address them by side and plate number.
std::string Chapter() {
    return R"({"format": 1, "root": {
 "name": "Mission2", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
 "components": [{"type": "Mission2", "fields": {
   "m_Pops": [{"ref": "Pop2Seesaw"}],
   "m_OperationDatas": [{"m_ChapterOperationDatas": []}], "m_ChapterLocks": [{"m_Locks": []}],
   "m_KnifeImage": {"ref": "Knife"}, "m_RopeDown": {"ref": "Rope"}, "m_DropTrigger": {"ref": "Drop"},
   "m_BucketTrans": {"ref": "Bucket"}, "m_BirdTrans": {"ref": "Bird"}, "m_WindowMillTrans": {"ref": "Mill"},
   "m_BiscuitTrans": [{"ref": "Biscuit0"}, {"ref": "Biscuit1"}, {"ref": "Biscuit2"}]}}],
 "children": [
  {"name": "Knife", "rect": {"size": [40, 40]}, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]},
  {"name": "Rope", "rect": {"size": [40, 200]}, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]},
  {"name": "Drop", "rect": {"pos": [300, 0], "size": [60, 60]}, "components": [{"type": "Image"}]},
  {"name": "Bucket", "rect": {"pos": [300, 0], "size": [87, 100]}},
  {"name": "Bird", "rect": {"pos": [157, 21.5], "size": [50, 50]}},
  {"name": "Mill", "rect": {"size": [100, 100]}},
  {"name": "Biscuit0", "rect": {"pos": [-400, 0], "size": [30, 30]}},
  {"name": "Biscuit1", "rect": {"pos": [-400, 0], "size": [30, 30]}},
  {"name": "Biscuit2", "rect": {"pos": [-400, 0], "size": [30, 30]}},
  {"name": "Pop2Seesaw", "active": false, "rect": {"size": [600, 400]},
   "components": [{"type": "Pop2Seesaw", "fields": {
     "m_TriggerImages": [{"ref": "Pop2Seesaw/Side0"}, {"ref": "Pop2Seesaw/Side1"}],
     "m_PlateImages": [{"ref": "Pop2Seesaw/Plate0"}, {"ref": "Pop2Seesaw/Plate1"}, {"ref": "Pop2Seesaw/Plate2"}, {"ref": "Pop2Seesaw/Plate3"}],
     "m_SeesawTrans": {"ref": "Pop2Seesaw/Beam"}, "m_PointerTrans": {"ref": "Pop2Seesaw/Pointer"},
     "m_HorizontalTrans": [{"ref": "Pop2Seesaw/Beam/Holder0"}, {"ref": "Pop2Seesaw/Beam/Holder1"}]}}, {"type": "Image"}],
   "children": [
    {"name": "Beam", "rect": {"size": [500, 20]}, "children": [
      {"name": "Holder0", "rect": {"pos": [150, 40], "size": [120, 40]}},
      {"name": "Holder1", "rect": {"pos": [-150, 40], "size": [120, 40]}}]},
    {"name": "Pointer", "rect": {"size": [10, 80]}},
    )" + Side(0) + "," + Side(1) + "," + Plate(0) + "," + Plate(1) + "," + Plate(2) + "," + Plate(3) + R"(]}
 ]}})";
}

// A cut-scene that stretches over its whole parent, so its image catches taps meant for the room
// behind it. Its button calls the same Anim1 method that a clip event would, which lets a test end
// the scene with a tap.
const char* const kAnim1 = R"({"format": 1, "root": {"name": "Anim1", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
 "components": [{"type": "AnimationEvent"}, {"type": "Image"},
   {"type": "Button", "fields": {"onClick": [{"target": {"ref": "", "comp": "AnimationEvent"}, "method": "Anim1"}]}}]}})";

// Path prefix of an opened pop. Taps on the seesaw look for it here and not under the chapter, so
// OpenPop has to come first.
const std::string kPops = "UIRoot/PopCloseMask/PopScale/PopPanel/";
const std::string kRoom = "UIRoot/MissionPanel/Mission2/";

// Fixture that starts each test with the chapter's templates registered, an empty bag and the
// opening chat marked as seen. The members inherited from MissionWorld supply the missions object,
// the stepping and the taps.
class Mission2Test : public MissionWorld {
protected:
    void SetUp() override {
        MissionWorld::SetUp();
        testing_support::AddTestPrefabs({{"Mission2.tmpl.json", Chapter()}, {"Anim1.tmpl.json", kAnim1}});
        // The key needs an entry as well as the plates, because balancing the seesaw puts it into
        // the bag during play.
        for (const char* name : {"M2Plate0", "M2Plate1", "M2Plate2", "M2Plate3", "M2Key"})
            (*GameDataManager::m_BagItemDic)[name] = {name, "BagSlot", "0", ""};
        testing_support::AddItemTexts({"M2Plate0", "M2Plate1", "M2Plate2", "M2Plate3", "M2Key"});
        Fresh();
    }
    // Resets progress to a new game, except that the opening chat counts as seen, so Open() leads
    // straight into the room. The flag has to be saved after the clears, or they would wipe it.
    // The chapter index counts from 0, so 1 is Mission2.
    static void Fresh() {
        GameDataManager::GetMissionDatas(1);
        GameDataManager::ClearMissionDatas(1);
        GameDataManager::m_MissionDic->Clear();
        GameDataManager::m_BagData->clear();
        GameDataManager::SaveOperationData("WatchChat4");
    }
    // Loads the saved data, rebuilds the bag from it and opens the chapter, in that order, then
    // runs 2.5 s so the opening is over before a test looks. Gives null if the current mission is
    // not a Mission2, hence the ASSERT_NE at the callers.
    Mission2* Open() {
        GameDataManager::GetMissionDatas(1);
        Bag()->ResetBagInfo();
        missions->OpenMission(MissionName::Mission2);
        StepSeconds(2.5);
        return dynamic_cast<Mission2*>(missions->m_MissionNow.get());
    }
    // Plays a restart: the chapter is cleared, two frames pass, and Open() builds a new one from
    // the data that was saved. Every Mission2 or Pop2Seesaw pointer taken earlier is stale
    // afterwards.
    Mission2* Recreate() {
        missions->ClearAll();
        Step(2);
        return Open();
    }
    // Looks the pop up afresh on each call, so it stays right after Recreate(). Null when no
    // Mission2 is open.
    Pop2Seesaw* Seesaw() {
        Mission2* chapter = dynamic_cast<Mission2*>(missions->m_MissionNow.get());
        return chapter ? dynamic_cast<Pop2Seesaw*>(chapter->m_Pops[0].get()) : nullptr;
    }
    // Puts a bag item in hand and leaves it alone if it is already selected. ASSERT_TRUE needs a
    // void function and, on failure, leaves only this helper; the calling test carries on.
    void Select(const std::string& name) {
        BagItem* item = nullptr;
        ASSERT_TRUE(Bag()->GetItem(name, item)) << name;
        if (!Bag()->IsSelect(name)) Bag()->SelectItem(item);
    }
    static int Count(const std::string& name) {
        return static_cast<int>(std::count(GameDataManager::m_BagData->begin(), GameDataManager::m_BagData->end(), name));
    }
    static bool Flag(const std::string& key) { return GameDataManager::GetOpreationData(key); }
    // Needs an open chapter, since the result of Seesaw() is used without a null check.
    float BeamAngle() { return Seesaw()->m_SeesawTrans->localRotationZ(); }
};

// Every way of putting the four plates on the sides (or not) tilts the beam by 2 degrees per unit
// of weight difference, in play and after a restart alike; only 1+7 against 3+5 gives the key, once.
TEST_F(Mission2Test, EveryPlacementTiltsAlikeInPlayAndRestoreAndOnlyOneSplitBalances) {
    // Weight by plate index, so plate 2 weighs 5. All weights are odd and different: two plates
    // cannot balance, and three have an odd sum, so a balance needs all four, 8 against 8.
    const int weights[4] = {1, 3, 5, 7};
    int balanced = 0;
    // Each plate has three states, off, side 0 or side 1, which makes 3 * 3 * 3 * 3 = 81 cases.
    for (int code = 0; code < 81; ++code) {
        int sides[4];
        // Reads code as base-3 digits, lowest first, and shifts each down by one. Code 5 has the
        // digits 2, 1, 0, 0 and gives 1, 0, -1, -1: plate 0 on side 1, plate 1 on side 0, the
        // others in the bag. The sums are then 3 and 1, and the beam stands at 4 degrees.
        for (int p = 0, c = code; p < 4; ++p, c /= 3) sides[p] = c % 3 - 1;  // -1 off, 0, 1
        SCOPED_TRACE("sides " + std::to_string(sides[0]) + std::to_string(sides[1]) + std::to_string(sides[2]) +
                     std::to_string(sides[3]));
        // The chapter of the previous case goes first, then its progress, so no placed plate or
        // key leaks into the next one.
        missions->ClearAll();
        Step(2);
        Fresh();
        for (int p = 0; p < 4; ++p) GameDataManager::SaveGetBagData("M2Plate" + std::to_string(p));
        ASSERT_NE(Open(), nullptr);
        Pop2Seesaw* seesaw = Seesaw();
        ASSERT_NE(seesaw, nullptr);
        missions->OpenPop(seesaw);
        Step(1);
        int s[2] = {0, 0};
        for (int p = 0; p < 4; ++p) {
            if (sides[p] < 0) continue;
            Select("M2Plate" + std::to_string(p));
            ASSERT_TRUE(Tap(kPops + "Pop2Seesaw/Side" + std::to_string(sides[p])));
            s[sides[p]] += weights[p];
        }
        StepSeconds(0.3);
        // The sign follows side 0: all four plates there give 2 * 16 = 32 degrees, all on side 1
        // give -32.
        const float angle = 2.0f * static_cast<float>(s[0] - s[1]);
        EXPECT_FLOAT_EQ(BeamAngle(), angle);
        EXPECT_FLOAT_EQ(seesaw->m_PointerTrans->localRotationZ(), angle);
        // An empty seesaw is level too, with 0 on both sides, but must not count as solved; the
        // second condition rules out code 0.
        const bool balance = s[0] == s[1] && s[0] > 0;
        balanced += balance;
        EXPECT_EQ(Count("M2Key"), balance ? 1 : 0);
        EXPECT_EQ(Flag("OpenM2Seesaw"), balance);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(Count("M2Plate" + std::to_string(p)), sides[p] < 0 ? 1 : 0) << p;
            // A placed plate takes taps so that it can be picked up again. Once the seesaw is
            // solved all plates go dead, which keeps the solution in place.
            EXPECT_EQ(seesaw->m_PlateImages[static_cast<size_t>(p)]->raycastTarget, sides[p] >= 0 && !balance) << p;
        }
        // The pop is not opened after this restart, so the tilt, the parents and the colours must
        // already be restored when the chapter itself opens.
        ASSERT_NE(Recreate(), nullptr);
        seesaw = Seesaw();
        EXPECT_FLOAT_EQ(BeamAngle(), angle) << "the restore uses the same rule";
        for (int p = 0; p < 4; ++p) {
            auto* plate = seesaw->m_PlateImages[static_cast<size_t>(p)].get();
            EXPECT_FLOAT_EQ(plate->color.a, sides[p] < 0 ? 0 : 1) << p;
            if (sides[p] >= 0) {
                EXPECT_EQ(plate->rectTransform()->parent(), seesaw->m_HorizontalTrans[static_cast<size_t>(sides[p])].get()) << p;
            }
            EXPECT_EQ(plate->raycastTarget, sides[p] >= 0 && !balance) << p;
        }
        EXPECT_EQ(Count("M2Key"), balance ? 1 : 0) << "no second key at the restore";
    }
    EXPECT_EQ(balanced, 2) << "{1,7} | {3,5} on either side";
}

// A plate taken back is off the seesaw after a restart, the others stay; a wrong item or side
// and a damaged saved side change nothing.
TEST_F(Mission2Test, TakenBackPlateStaysOffAndBadInputIsIgnored) {
    for (const char* name : {"M2Plate0", "M2Plate1", "M2Plate2"}) GameDataManager::SaveGetBagData(name);
    ASSERT_NE(Open(), nullptr);
    Pop2Seesaw* seesaw = Seesaw();
    missions->OpenPop(seesaw);
    Step(1);
    Select("M2Plate0");
    ASSERT_TRUE(Tap(kPops + "Pop2Seesaw/Side0"));
    Select("M2Plate1");
    ASSERT_TRUE(Tap(kPops + "Pop2Seesaw/Side1"));
    Select("M2Plate2");
    ASSERT_TRUE(Tap(kPops + "Pop2Seesaw/Side1"));
    StepSeconds(1.1);
    // A placed plate hangs under its side's holder, so its path now runs through Beam/Holder1.
    // Placing plate 2 left the hand empty, so this tap takes plate 1 back.
    ASSERT_TRUE(Tap(kPops + "Pop2Seesaw/Beam/Holder1/Plate1"));
    StepSeconds(1.1);
    EXPECT_EQ(Count("M2Plate1"), 1);
    // A missing entry would read as "-" and fail: taking a plate back must blank its saved side
    // and keep the entry.
    EXPECT_EQ(GameDataManager::m_MissionDic->Find("SetM2Plate1") ? *GameDataManager::m_MissionDic->Find("SetM2Plate1") : "-", "");
    // Plate 0 with weight 1 is left against plate 2 with weight 5, so the beam stands at -8
    // degrees.
    EXPECT_FLOAT_EQ(BeamAngle(), 2.0f * (1 - 5));
    // Off the seesaw now: a second call gives nothing.
    seesaw->Btn_GetPlate(1);
    // Plate numbers end at 3; a larger one must be ignored.
    seesaw->Btn_GetPlate(9);
    EXPECT_EQ(Count("M2Plate1"), 1);

    GameDataManager::SaveMissionData("SetM2Plate3", "7");  // damaged: not a side
    ASSERT_NE(Recreate(), nullptr);
    seesaw = Seesaw();
    // The lists hold plate indexes, not weights. Plate 3, with its saved side 7, may appear in
    // neither, and plate 1 stays out because it was taken back.
    EXPECT_EQ(seesaw->m_SetedPlates[0], std::vector<int>{0});
    EXPECT_EQ(seesaw->m_SetedPlates[1], std::vector<int>{2});
    EXPECT_FLOAT_EQ(seesaw->m_PlateImages[1]->color.a, 0);
    EXPECT_FLOAT_EQ(BeamAngle(), 2.0f * (1 - 5));

    missions->OpenPop(seesaw);
    Step(1);
    // An item that is no plate. Its text and its dictionary entry must exist before GetItemInfo
    // looks it up.
    testing_support::AddItemTexts({"M2Plank"});
    (*GameDataManager::m_BagItemDic)["M2Plank"] = {"M2Plank", "BagSlot", "0", ""};
    Bag()->GetItem(GameDataManager::GetItemInfo("M2Plank"), false, true);
    Select("M2Plank");
    ASSERT_TRUE(Tap(kPops + "Pop2Seesaw/Side0"));
    Select("M2Plate1");
    // Sides are 0 and 1 only. The plate in hand is a real one here, so the side number alone has
    // to stop the call, and the plate must stay in the bag.
    seesaw->Btn_SetPlate(2);
    EXPECT_EQ(Count("M2Plank"), 1);
    EXPECT_EQ(Count("M2Plate1"), 1);
    EXPECT_FLOAT_EQ(BeamAngle(), 2.0f * (1 - 5));
}

// A plate in hand tapped onto a placed plate joins it on that side; only an empty hand takes a
// plate back.
TEST_F(Mission2Test, APlateTappedOntoAnotherJoinsItsSide) {
    for (const char* name : {"M2Plate1", "M2Plate2"}) GameDataManager::SaveGetBagData(name);
    ASSERT_NE(Open(), nullptr);
    Pop2Seesaw* seesaw = Seesaw();
    missions->OpenPop(seesaw);
    Step(1);
    Select("M2Plate1");
    ASSERT_TRUE(Tap(kPops + "Pop2Seesaw/Side1"));
    StepSeconds(1.1);
    Select("M2Plate2");
    ASSERT_TRUE(Tap(kPops + "Pop2Seesaw/Beam/Holder1/Plate1"));
    StepSeconds(1.1);
    // Plates are listed in the order they were placed. The extra parentheses keep the macro from
    // splitting its arguments at the comma inside the braces.
    EXPECT_EQ(seesaw->m_SetedPlates[1], (std::vector<int>{1, 2})) << "the old plate stays, the new one joins it";
    EXPECT_EQ(Count("M2Plate1"), 0);
    EXPECT_EQ(Count("M2Plate2"), 0);
    ASSERT_TRUE(Tap(kPops + "Pop2Seesaw/Beam/Holder1/Plate1"));
    EXPECT_EQ(Count("M2Plate1"), 1) << "with nothing in hand the tap takes it back";
}

// Biscuits start moving i seconds after the button, turn once per 2 or 3 s; the windmill turns
// only once its flag is set.
TEST_F(Mission2Test, BiscuitsAndWindmillRunFromTheirFlags) {
    // A fixed seed makes the random turn times the same on every run.
    engine::Random::InitState(7);
    Mission2* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    // Two tweens for each of the three biscuits; the odd indexes checked below are the turns.
    ASSERT_EQ(chapter->m_BiscuitTweeners.size(), 6u);
    for (size_t i = 1; i < 6; i += 2) {
        const double turn = chapter->m_BiscuitTweeners[i].Duration(false);
        EXPECT_TRUE(turn == 2 || turn == 3) << turn;
    }
    StepSeconds(1);
    EXPECT_FLOAT_EQ(chapter->m_BiscuitTrans[0]->anchoredPosition().x, -400) << "paused until the button";
    EXPECT_FLOAT_EQ(chapter->m_WindowMillTrans->localRotationZ(), 0);

    // The saved flag is what the restart further down restores from, while the method call starts
    // the biscuits in the running chapter.
    GameDataManager::SaveOperationData("SetM2Button");
    chapter->SetM2Button();
    // With delays of 0, 1 and 2 s, after 1.5 s the first biscuit has moved for 1.5 s, the second
    // for 0.5 s, and the third still waits.
    StepSeconds(1.5);
    EXPECT_GT(chapter->m_BiscuitTrans[0]->anchoredPosition().x, -400);
    EXPECT_GT(chapter->m_BiscuitTrans[1]->anchoredPosition().x, -400);
    EXPECT_FLOAT_EQ(chapter->m_BiscuitTrans[2]->anchoredPosition().x, -400) << "its delay is 2 s";

    // No method call is needed for the windmill: the running chapter picks the flag up while
    // frames pass.
    GameDataManager::SaveOperationData("OpenM2WindMill");
    StepSeconds(1);
    EXPECT_NE(chapter->m_WindowMillTrans->localRotationZ(), 0);

    chapter = Recreate();
    ASSERT_NE(chapter, nullptr);
    StepSeconds(0.5);
    EXPECT_GT(chapter->m_BiscuitTrans[0]->anchoredPosition().x, -400) << "restored from the flag";
    EXPECT_NE(chapter->m_WindowMillTrans->localRotationZ(), 0);
}

// The rope ladder unrolls after a second; the bucket drops and comes back; its trigger goes dead.
TEST_F(Mission2Test, RopeAndBucketActions) {
    Mission2* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    // The knife shows, slides to the rope at x 402 in 0.5 s, then fades out over 1 s.
    chapter->PreCutM2Rope();
    EXPECT_FLOAT_EQ(chapter->m_KnifeImage->color.a, 1);
    StepSeconds(0.55);
    EXPECT_FLOAT_EQ(chapter->m_KnifeImage->rectTransform()->anchoredPosition().x, 402);
    // At most 0.05 s of the fade has run by now, so the knife must still be nearly opaque.
    EXPECT_GT(chapter->m_KnifeImage->color.a, 0.8f);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(chapter->m_KnifeImage->color.a, 0);
    chapter->m_RopeDown->color.a = 1;
    // The rope is emptied at once, is still empty at 0.9 s because of the delay, and is full by
    // 2.1 s.
    chapter->SetM2Lollipop();
    EXPECT_FLOAT_EQ(chapter->m_RopeDown->fillAmount, 0);
    StepSeconds(0.9);
    EXPECT_FLOAT_EQ(chapter->m_RopeDown->fillAmount, 0);
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(chapter->m_RopeDown->fillAmount, 1);

    chapter->PreDropM2Bucket();
    EXPECT_FALSE(chapter->m_DropTrigger->raycastTarget);
    StepSeconds(1);
    // The bucket's height grows from 100 to about 250 at the 1 s mark, its turning point; the
    // tolerance of 5 allows for the frame on which the check lands.
    EXPECT_NEAR(chapter->m_BucketTrans->sizeDelta().y, 250, 5);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(chapter->m_BucketTrans->sizeDelta().y, 100) << "there and back";

    chapter->SetM2BirdFood();
    // The bird jumps to x 440 within the call and then returns to its template position, x 157,
    // inside 1.6 s.
    EXPECT_FLOAT_EQ(chapter->m_BirdTrans->anchoredPosition().x, 440);
    StepSeconds(1.6);
    EXPECT_FLOAT_EQ(chapter->m_BirdTrans->anchoredPosition().x, 157);
}

// The opening cut-scene hides the HUD and blocks taps; its event starts chat "4" and closes it,
// and once the chat was seen it does not come again.
TEST_F(Mission2Test, OpeningCutSceneRunsUntilChatFourWasSeen) {
    // Undoes the WatchChat4 flag that Fresh() saved in SetUp, in the stored data and in memory, so
    // the cut-scene plays.
    GameDataManager::ClearMissionDatas(1);
    GameDataManager::m_MissionDic->Clear();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(IsOpen(WindowName::Window_Anim));
    EXPECT_FALSE(IsOpen(WindowName::Window_Common));
    engine::Vector2 point;
    std::string why;
    EXPECT_FALSE(engine::TouchScript::CanReach(engine::TouchScript::FindPath(kRoom + "Drop"), point, why))
        << "the cut-scene takes the taps meant for the room";
    // CanReach reports what stands in the way, which proves that the cut-scene itself blocks the
    // tap and not some other window.
    EXPECT_NE(why.find("Window_Anim/Anim1"), std::string::npos) << why;
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Anim/Anim1"));
    EXPECT_TRUE(IsOpen(WindowName::Window_Chat));
    Step(2);
    EXPECT_FALSE(IsOpen(WindowName::Window_Anim));
    EXPECT_TRUE(IsOpen(WindowName::Window_Common));
    EXPECT_EQ(Window<>(WindowName::Window_Anim)->gameObject()->childCount(), 0u) << "the cut-scene is destroyed";
    GameDataManager::SaveOperationData("WatchChat4");
    ASSERT_NE(Recreate(), nullptr);
    EXPECT_FALSE(IsOpen(WindowName::Window_Anim));
}

// A clip event and a tap in one frame: the second call does nothing more, even with the chat
// unseen again. The cut-scene is destroyed at the frame's end, so both come before it.
TEST_F(Mission2Test, TheOpeningCutScenesReceiverFiresOnce) {
    GameDataManager::ClearMissionDatas(1);
    GameDataManager::m_MissionDic->Clear();
    ASSERT_NE(Open(), nullptr);
    // No frame may pass between here and the second call, because the object is destroyed at the
    // end of the frame.
    engine::Ref<AnimationEvent> receiver(
        engine::TouchScript::FindPath("UIRoot/WindowMid/Window_Anim/Anim1")->GetComponent<AnimationEvent>());
    ASSERT_TRUE(receiver);
    receiver->Anim1();
    EXPECT_TRUE(IsOpen(WindowName::Window_Chat));
    // With the chat closed and its flag gone, a second run of the event would open the chat again
    // and show up in the last check.
    WindowManager::Instance()->CloseWindow(WindowName::Window_Chat);
    GameDataManager::m_MissionDic->Remove("WatchChat4");
    ASSERT_TRUE(receiver) << "still there in the frame that closed it";
    receiver->Anim1();
    EXPECT_FALSE(IsOpen(WindowName::Window_Chat)) << "the receiver fires once";
}

// The way out leads to the third chapter and unlocks it.
TEST_F(Mission2Test, NextOpensTheThirdChapter) {
    Mission2* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    chapter->Btn_Next();
    StepSeconds(3);
    // Chapter indexes count from 0, so 2 is the third chapter.
    EXPECT_EQ(testing_support::OpenMissionIndex(), 2);
    EXPECT_EQ(*GameDataManager::m_MissionFileName, "Mission3");
}

}  // namespace
