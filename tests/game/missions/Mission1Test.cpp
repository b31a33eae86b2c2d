/*
 * Plays the first chapter from small JSON templates and checks its puzzles, bag items, way out and
 * HUD. The fixture registers the templates and item rows, opens the chapter through the mission
 * manager, and the tests then tap nodes by path or call the chapter's methods directly, stepping
 * simulated time so that animations finish. Progress lives in the flags and bag list of
 * GameDataManager, and the chapter reads it back when it is created. Many tests therefore check a
 * result twice, once live and once after the chapter has been destroyed and built again. Saves
 * must be prepared before the chapter opens.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "foundation/core/EngineExtensions.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/LanguageManager.h"
#include "game/missions/Mission1.h"
#include "game/puzzles/mission1/M1Box.h"
#include "game/puzzles/mission1/M1Turnip.h"
#include "game/puzzles/mission1/Pop1DrawLock.h"
#include "game/puzzles/mission1/Pop1InserctWall.h"
#include "game/puzzles/mission1/Pop1BedDown.h"
#include "game/puzzles/mission1/Pop1MouseHole.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Common.h"
#include "tests/game/TestItems.h"
#include "tests/game/missions/MissionWorld.h"

namespace {

using testing_support::MissionWorld;

// The order of m_Pops is relied on by the tests: 0 is the bed, 1 the mouse hole, 2 the drawer lock
// and 3 the insect wall. Images with alpha 0 start out hidden, so a later alpha of 1 proves that
// the code showed them. The drawer lock has one face that starts on the first of two sprites and a
// key of 1, so a single tap solves it. Bug0 is a child of Ring, so it travels by the ring's
// rotation, while the other three bugs move themselves.
const char* const kChapter = R"({"format": 1, "root": {
 "name": "Mission1", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
 "components": [{"type": "Mission1", "fields": {
   "m_Pops": [{"ref": "Pop1BedDown"}, {"ref": "Pop1MouseHole"}, {"ref": "Pop1DrawLock"}, {"ref": "Pop1InserctWall"}],
   "m_OperationDatas": [{"m_ChapterOperationDatas": []}], "m_ChapterLocks": [{"m_Locks": []}],
   "m_NextMissionCursor": {"ref": "Cursor"}, "m_ShovelImage": {"ref": "Shovel"},
   "m_SetDoorHandImage": {"ref": "Handle"}}}],
 "children": [
  {"name": "Cursor", "rect": {"size": [50, 50]}, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]},
  {"name": "Shovel", "rect": {"size": [50, 50]}, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0]}}]},
  {"name": "Handle", "rect": {"size": [50, 50]}, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0]}}]},
  {"name": "Pop1BedDown", "active": false, "rect": {"size": [400, 300]},
   "components": [{"type": "Pop1BedDown", "fields": {"m_Trigger": {"ref": "Pop1BedDown/BedTrigger"}, "m_BroomTrans": {"ref": "Pop1BedDown/Broom"}}}, {"type": "Image"}],
   "children": [
    {"name": "Broom", "rect": {"pos": [30, 100], "size": [80, 20]}, "components": [{"type": "Image", "fields": {"raycastTarget": false}}]},
    {"name": "BedTrigger", "rect": {"size": [400, 300]}, "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
      {"target": {"ref": "Pop1BedDown", "comp": "Pop1BedDown"}, "method": "Btn_SetBroom"}]}}]}]},
  {"name": "Pop1MouseHole", "active": false, "rect": {"size": [400, 300]},
   "components": [{"type": "Pop1MouseHole", "fields": {"m_SetTrigger": {"ref": "Pop1MouseHole/HoleTrigger"}, "m_SetMouseTripImage": {"ref": "Pop1MouseHole/Trap"},
     "m_BrandImage": {"ref": "Pop1MouseHole/Bait"}, "m_KeyImage": {"ref": "Pop1MouseHole/HoleKey"}}}, {"type": "Image"}],
   "children": [
    {"name": "HoleTrigger", "rect": {"size": [400, 300]}, "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
      {"target": {"ref": "Pop1MouseHole", "comp": "Pop1MouseHole"}, "method": "Btn_SetMouseTrip"}]}}]},
    {"name": "Trap", "rect": {"size": [60, 60]}, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]},
    {"name": "Bait", "rect": {"size": [30, 30]}, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]},
    {"name": "HoleKey", "rect": {"pos": [100, 0], "size": [40, 40]}, "components": [
      {"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}, {"type": "Button", "fields": {"onClick": [
      {"target": {"ref": "Pop1MouseHole", "comp": "Pop1MouseHole"}, "method": "Btn_GetKey"}]}}]}]}
,
  {"name": "Pop1DrawLock", "active": false, "rect": {"size": [400, 300]},
   "components": [{"type": "Pop1DrawLock", "fields": {"m_OpreationName": "OpenM1DrawLock", "m_Key": [1],
     "m_Triggers": [{"ref": "Pop1DrawLock/Face"}], "m_Sprites": ["textures:BagSlot", "textures:BagSelect"],
     "m_OpenTrans": {"ref": "Pop1DrawLock/Drawer"}}}, {"type": "Image"}],
   "children": [
    {"name": "Drawer", "rect": {"pos": [20, 0], "size": [300, 100]}, "components": [{"type": "Image", "fields": {"raycastTarget": false}}]},
    {"name": "Face", "rect": {"size": [80, 80]}, "components": [{"type": "Image", "fields": {"sprite": "textures:BagSlot"}}, {"type": "Button"}]}]},
  {"name": "Pop1InserctWall", "active": false, "rect": {"size": [600, 400]},
   "components": [{"type": "Pop1InserctWall", "fields": {"m_ShowFg": false, "m_InserctTrans": [{"ref": "Pop1InserctWall/Ring/Bug0"},
     {"ref": "Pop1InserctWall/Bug1"}, {"ref": "Pop1InserctWall/Bug2"}, {"ref": "Pop1InserctWall/Bug3"}]}}, {"type": "Image"}],
   "children": [
    {"name": "Ring", "rect": {"size": [10, 10]}, "children": [{"name": "Bug0", "rect": {"pos": [100, 0], "size": [20, 20]}}]},
    {"name": "Bug1", "rect": {"pos": [250, 50], "size": [20, 20]}},
    {"name": "Bug2", "rect": {"pos": [-50, -150], "size": [20, 20]}},
    {"name": "Bug3", "rect": {"pos": [250, -100], "size": [20, 20]}}]}
 ]}})";

// Gives two sibling nodes joined by a comma, a slot and the dial above it, ready to go into a
// children list. The x position is -120 + 120 * i, so slots 0, 1 and 2 stand at -120, 0 and 120. A
// slot reaches up to y 50 and its dial starts at y 70, so a tap on the middle of one cannot hit
// the other. The dial's text starts as "7", a value no dial counting mod 4 can have, so a test
// that reads "0" knows the box wrote it.
std::string Slot(int i) {
    const std::string n = std::to_string(i);
    return R"({"name": "Slot)" + n + R"(", "rect": {"pos": [)" + std::to_string(-120 + 120 * i) +
           R"(, 0], "size": [100, 100]}, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0]}},
      {"type": "Button", "fields": {"transition": 0, "onClick": [{"target": {"ref": "", "comp": "M1Box"}, "method": "Btn_TriggerClick", "arg": )" +
           n + R"(}]}}]},
     {"name": "Dial)" + n + R"(", "rect": {"pos": [)" + std::to_string(-120 + 120 * i) +
           R"(, 100], "size": [60, 60]}, "components": [{"type": "Text", "fields": {"text": "7", "color": [0, 0, 0, 0], "raycastTarget": false}},
      {"type": "Button", "fields": {"transition": 0, "onClick": [{"target": {"ref": "", "comp": "M1Box"}, "method": "Btn_DialClick", "arg": )" +
           n + R"(}]}}]})";
}

// The closed half starts active and the opened half inactive, so the stone socket can be tapped
// only once the box is open. The index of a slot, dial or stone in its list is its number in the
// tests. The SkipID has to match the price entry set in SetUp.
std::string BoxTemplate() {
    return R"({"format": 1, "root": {"name": "M1Box", "active": false, "rect": {"size": [500, 400]},
 "components": [{"type": "M1Box", "fields": {"m_Triggers": [{"ref": "Closed/Slot0"}, {"ref": "Closed/Slot1"}, {"ref": "Closed/Slot2"}],
   "m_Texts": [{"ref": "Closed/Dial0"}, {"ref": "Closed/Dial1"}, {"ref": "Closed/Dial2"}],
   "m_StoneImages": [{"ref": "Opened/Stone0"}, {"ref": "Opened/Stone1"}, {"ref": "Opened/Stone2"}],
   "m_CloseGo": {"ref": "Closed"}, "m_OpenGo": {"ref": "Opened"}, "SkipID": "M1BoxSkip"}}, {"type": "Image"}],
 "children": [
  {"name": "Closed", "rect": {"size": [500, 400]}, "children": [)" +
           Slot(0) + "," + Slot(1) + "," + Slot(2) + R"(]},
  {"name": "Opened", "active": false, "rect": {"size": [500, 400]}, "children": [
   {"name": "Socket", "rect": {"size": [300, 100]}, "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
     {"target": {"ref": "", "comp": "M1Box"}, "method": "Btn_SetStone"}]}}]},
   {"name": "Stone0", "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]},
   {"name": "Stone1", "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]},
   {"name": "Stone2", "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]}]}
 ]}})";
}

const char* const kTurnip = R"({"format": 1, "root": {"name": "M1Turnip", "active": false, "rect": {"size": [400, 300]},
 "components": [{"type": "M1Turnip"}, {"type": "Image"}],
 "children": [{"name": "Turnip", "rect": {"size": [200, 200]}, "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
   {"target": {"ref": "", "comp": "M1Turnip"}, "method": "Btn_TurnipClick"}]}}]}]}})";

// The node path under which open pop-ups and bag close-ups are found; the tests append the
// pop-up's name and the child to tap.
const std::string kPops = "UIRoot/PopCloseMask/PopScale/PopPanel/";

// Holds the helpers the chapter tests share. Two views of the bag are checked: Count reads the
// saved list, while HasItem asks the bag window, and an item that is used up has to leave both.
class Mission1Test : public MissionWorld {
protected:
    void SetUp() override {
        MissionWorld::SetUp();
        // The templates, prices and item rows have to be in place before a test calls Open,
        // because the chapter, the bag and the close-ups are built from them.
        testing_support::AddTestPrefabs(
            {{"Mission1.tmpl.json", kChapter}, {"M1Box.tmpl.json", BoxTemplate()}, {"M1Turnip.tmpl.json", kTurnip}});
        SetSkipPrices({{"M1BoxSkip", 5}});
        // These rows get type 0, for plain items. The box and the turnip below get type 1; they
        // are the two items whose selection opens a close-up in these tests.
        for (const char* name : {"M1Knife", "M1Knife2", "M1TurnipSlice", "M1Key", "M1Broom", "M1MouseTrap", "M1Rag",
                                 "M1StoneBlue", "M1StoneGreen", "M1StoneRed"})
            AddRow(name, 0);
        AddRow("M1Box", 1);
        AddRow("M1Turnip", 1);
        // Takes out a row for the retired knife if the world has one, so that only the test about
        // that knife decides whether it exists.
        GameDataManager::m_BagItemDic->erase("M1Knife2");
        // Item texts and top texts read as their own ids.
        testing_support::AddItemTexts({"M1Knife", "M1Knife2", "M1TurnipSlice", "M1Key", "M1Broom", "M1MouseTrap", "M1Rag",
                                       "M1StoneBlue", "M1StoneGreen", "M1StoneRed", "M1Box", "M1Turnip", "2011", "2012",
                                       "2020", "2045", "2051"});
        GameDataManager::GetMissionDatas(0);
    }
    static void AddRow(const std::string& name, int type) {
        (*GameDataManager::m_BagItemDic)[name] = {name, "BagSlot", std::to_string(type), ""};
    }
    static std::string Top() { return (*UIRoot::Instance)->m_TopText->text; }
    // The text of a top-text id, as the shipped tables give it.
    static std::string Said(const std::string& id) { return id.empty() ? "" : LanguageManager::Instance()->GetText(id); }
    Mission1* Open() {
        // Names saved to the bag list before Open are in the bag afterwards, which lets a test
        // start with items already held.
        Bag()->ResetBagInfo();
        // The chapter's chats, already seen, would cover the taps.
        for (const char* chat : {"WatchChat1", "WatchChat19", "WatchChat21", "WatchChat24"})
            GameDataManager::SaveOperationData(chat);
        missions->OpenMission(MissionName::Mission1);
        // Gives the opening time to finish, so that the taps that follow reach the chapter. The
        // cast below gives null if another chapter, or none, is open, which is why callers check
        // the result.
        StepSeconds(2.5);
        return dynamic_cast<Mission1*>(missions->m_MissionNow.get());
    }
    // Destroys the chapter and its close-ups and creates them again from the saves.
    Mission1* Recreate() {
        // Pointers to the old chapter, its pop-ups and its close-ups must not be used after this
        // call. Tests take the returned chapter and look up their pop-up again.
        missions->ClearAll();
        Step(2);
        return Open();
    }
    // An ASSERT here leaves only this helper, not the calling test. The item is looked up in the
    // item table by name, so it needs a row there. Passing false for select puts it in the bag
    // without making it the item in hand, and for a box or turnip without opening its close-up.
    void Give(const std::string& name, bool select) {
        BagItem* item = Bag()->GetItem(GameDataManager::GetItemInfo(name), false, true);
        ASSERT_NE(item, nullptr);
        if (select) Bag()->SelectItem(item);
    }
    void Select(const std::string& name) {
        BagItem* item = nullptr;
        ASSERT_TRUE(Bag()->GetItem(name, item));
        // An item already selected is left alone, so asking for the same one twice does not send a
        // second SelectItem. The knife test depends on this when both cuts use the knife.
        if (!Bag()->IsSelect(name)) Bag()->SelectItem(item);
    }
    // Opens the close-up of a bag item by selecting it.
    template <class T>
    T* CloseUp(const std::string& name) {
        Select(name);
        // One frame passes before the lookup so that the close-up can be created. It is stored
        // under the item's name, and the result is null when there is none or when it is of
        // another type.
        Step(1);
        auto it = missions->m_BagPopDic.find(name);
        return it == missions->m_BagPopDic.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    Window_Common* Hud() { return WindowManager::Instance()->GetWindow<Window_Common>(WindowName::Window_Common); }
    // Counts duplicates too, which a yes-or-no question to the bag cannot show; the retired-knife
    // test needs that to tell two knives from one.
    static int Count(const std::string& name) {
        return static_cast<int>(std::count(GameDataManager::m_BagData->begin(), GameDataManager::m_BagData->end(), name));
    }
    static bool Flag(const std::string& key) { return GameDataManager::GetOpreationData(key); }
};

// The retired knife becomes the knife once, without a fly-in, whether or not a slot held it.
TEST_F(Mission1Test, RetiredKnifeIsReplacedOnceWithoutFlyIn) {
    for (bool withRow : {true, false}) {
        SCOPED_TRACE(withRow ? "with a table row" : "without a table row");
        // The chapter is destroyed before its saves are cleared, and the data is fetched again
        // before new flags are saved. The other tests that loop over several cases begin each pass
        // with the same steps, so nothing from the pass before leaks in.
        missions->ClearAll();
        Step(2);
        GameDataManager::ClearMissionDatas(0);
        GameDataManager::GetMissionDatas(0);
        if (withRow)
            AddRow("M1Knife2", 0);
        else {
            GameDataManager::m_BagItemDic->erase("M1Knife2");
            // Without a row the lookup of the retired knife logs an error that names it. The
            // replacement still has to work, and the error must be announced before the chapter
            // opens.
            ExpectError("M1Knife2");
        }
        // The retired knife is saved twice, so the replacement has to deal with duplicates: two
        // old entries become two new ones, hence the count of 2 below. After that no old name is
        // left, so a second creation finds nothing to replace.
        for (const char* name : {"M1Broom", "M1Knife2", "M1Knife2"}) GameDataManager::SaveGetBagData(name);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Count("M1Knife2"), 0);
        EXPECT_EQ(Count("M1Knife"), 2);
        EXPECT_TRUE(Bag()->HasItem("M1Knife"));
        EXPECT_FALSE(Bag()->HasItem("M1Knife2"));
        EXPECT_TRUE(Bag()->m_FloatingImageStack.empty()) << "no fly-in";
        ASSERT_NE(Recreate(), nullptr);
        EXPECT_EQ(Count("M1Knife"), 2) << "a second creation adds no knife";
    }
}

// One slice fills all three slots and goes at the third; then the dials and the skip appear.
TEST_F(Mission1Test, OneSliceFillsThreeSlotsAndIsUsedUpAtTheThird) {
    ASSERT_NE(Open(), nullptr);
    Give("M1Box", false);
    M1Box* box = CloseUp<M1Box>("M1Box");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->m_Texts[0]->raycastTarget) << "no dial to turn before the slices";
    // The first tap is made with nothing suitable selected. It must save no flag and only show the
    // hint text, otherwise a slot could be filled without a slice.
    ASSERT_TRUE(Tap(kPops + "M1Box/Closed/Slot0"));
    EXPECT_FALSE(Flag("SetM1TurnipSlice0")) << "no slice selected";
    EXPECT_EQ(Top(), Said("2012"));
    Give("M1TurnipSlice", true);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The count is read before each tap, so it proves that the slice is still there after the
        // first and second slots. Only the third tap may take it.
        EXPECT_EQ(Count("M1TurnipSlice"), 1);
        ASSERT_TRUE(Tap(kPops + "M1Box/Closed/Slot" + std::to_string(i)));
        EXPECT_TRUE(Flag("SetM1TurnipSlice" + std::to_string(i)));
    }
    EXPECT_EQ(Count("M1TurnipSlice"), 0);
    EXPECT_FALSE(Bag()->HasItem("M1TurnipSlice"));
    EXPECT_EQ(box->m_MyKey, (std::vector<int>{0, 0, 0})) << "filling turns no dial";
    // The dials fade in, and 1.1 s is enough for the alpha to reach 1. The skip is offered from
    // this point, not while slots are still empty.
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(box->m_Texts[2]->color.a, 1);
    EXPECT_EQ(Hud()->m_SkipID, "M1BoxSkip");
    ASSERT_TRUE(Hud()->m_SkipCallBack);
    // Runs the callback directly, without pressing the HUD's skip button, so only the box's own
    // reaction is tested.
    Hud()->m_SkipCallBack();
    EXPECT_TRUE(Flag("OpenM1Box")) << "the skip opens the box";
}

// Each dial is the control: a tap on it turns it alone, mod 4, and it always shows its own value;
// the box opens at "312"; the slots above only take the slices; a new close-up starts at 0, 0, 0.
TEST_F(Mission1Test, EachDialTurnsByItsOwnTapsAndShowsItsValue) {
    struct Case {
        std::vector<std::string> taps;  // the nodes tapped, under Closed
        std::string dials;
        bool open;
    };
    // Each row gives the taps and the digits expected afterwards. Four taps on dial 0 go 1, 2, 3
    // and back to 0, so the row reads "000". The last row taps dial 0 three times, dial 1 once and
    // dial 2 twice, which gives "312" and opens the box. The row with the slots shows that tapping
    // a filled slot turns nothing.
    const std::vector<Case> cases = {
        {{}, "000", false},
        {{"Dial0"}, "100", false},
        {{"Dial1"}, "010", false},
        {{"Dial2", "Dial2"}, "002", false},
        {{"Dial0", "Dial0", "Dial0", "Dial0"}, "000", false},
        {{"Slot0", "Slot1", "Slot2"}, "000", false},
        {{"Dial0", "Dial0", "Dial0", "Dial1", "Dial2", "Dial2"}, "312", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dials);
        missions->ClearAll();
        Step(2);
        GameDataManager::ClearMissionDatas(0);
        GameDataManager::GetMissionDatas(0);
        // Saving the three slice flags beforehand restores the box with its slots filled, so every
        // case starts at the dials.
        for (int i = 0; i < 3; ++i) GameDataManager::SaveOperationData("SetM1TurnipSlice" + std::to_string(i));
        GameDataManager::SaveGetBagData("M1Box");
        ASSERT_NE(Open(), nullptr);
        M1Box* box = CloseUp<M1Box>("M1Box");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->m_MyKey, (std::vector<int>{0, 0, 0}));
        EXPECT_FLOAT_EQ(box->m_Texts[0]->color.a, 1) << "restored slices show the dials";
        EXPECT_EQ(Hud()->m_SkipID, "M1BoxSkip");
        for (const std::string& node : c.taps) ASSERT_TRUE(Tap(kPops + "M1Box/Closed/" + node));
        // The texts are read from the node objects, so this also works in the last case, where the
        // closed half has just been switched off.
        EXPECT_EQ(box->m_Texts[0]->text + box->m_Texts[1]->text + box->m_Texts[2]->text, c.dials);
        EXPECT_EQ(Flag("OpenM1Box"), c.open);
        EXPECT_EQ(box->m_OpenGo->activeSelf(), c.open);
        EXPECT_EQ(box->m_CloseGo->activeSelf(), !c.open);
    }
}

// The cursor needs both flags, whichever comes last, and is restored at creation.
TEST_F(Mission1Test, CursorNeedsTheDoorAndAllStones) {
    for (bool doorFirst : {true, false}) {
        SCOPED_TRACE(doorFirst ? "door first" : "stones first");
        missions->ClearAll();
        Step(2);
        GameDataManager::ClearMissionDatas(0);
        GameDataManager::GetMissionDatas(0);
        // The box is saved as already open, so its close-up starts on the opened half and the
        // socket can be tapped at once.
        GameDataManager::SaveOperationData("OpenM1Box");
        GameDataManager::SaveGetBagData("M1Box");
        Mission1* chapter = Open();
        ASSERT_NE(chapter, nullptr);
        // Captures the chapter variable by reference, so after Recreate it reads the cursor of the
        // new chapter and not of the destroyed one.
        auto cursor = [&] { return chapter->m_NextMissionCursor->color.a; };
        if (doorFirst) {
            // The flag is saved before the method is called, because the chapter decides from the
            // saved flags whether the cursor may appear. The same order is kept wherever these
            // tests call a chapter action directly.
            GameDataManager::SaveOperationData("OpenM1Door");
            chapter->OpenM1Door();
        }
        M1Box* box = CloseUp<M1Box>("M1Box");
        ASSERT_NE(box, nullptr);
        const char* stones[] = {"M1StoneBlue", "M1StoneGreen", "M1StoneRed"};
        for (const char* stone : stones) Give(stone, false);
        // The stones are set in a different order from the one they were given in, so no order may
        // be required. The one socket takes whichever stone is selected, and each leaves the bag
        // when set.
        for (const char* stone : {"M1StoneRed", "M1StoneBlue", "M1StoneGreen"}) {
            Select(stone);
            ASSERT_TRUE(Tap(kPops + "M1Box/Opened/Socket"));
        }
        for (const char* stone : stones) EXPECT_FALSE(Bag()->HasItem(stone));
        EXPECT_TRUE(Flag("SetM1AllStones"));
        StepSeconds(1.1);
        EXPECT_FLOAT_EQ(box->m_StoneImages[1]->color.a, 1);
        // If the door was opened first, the last stone brings up the cursor. If the stones came
        // first it stays hidden, and opening the door afterwards has to show it.
        EXPECT_FLOAT_EQ(cursor(), doorFirst ? 1 : 0);
        if (!doorFirst) {
            GameDataManager::SaveOperationData("OpenM1Door");
            chapter->OpenM1Door();
            StepSeconds(1.1);
            EXPECT_FLOAT_EQ(cursor(), 1);
        }
        chapter = Recreate();
        ASSERT_NE(chapter, nullptr);
        EXPECT_FLOAT_EQ(cursor(), 1) << "restored at creation";
    }
    // The last part starts from saves that hold only the stones flag, so the restored chapter must
    // not treat the stones alone as enough.
    GameDataManager::ClearMissionDatas(0);
    GameDataManager::GetMissionDatas(0);
    GameDataManager::SaveOperationData("SetM1AllStones");
    Mission1* chapter = Recreate();
    EXPECT_FLOAT_EQ(chapter->m_NextMissionCursor->color.a, 0) << "no cursor before the door opens";
}

// The way out looks only at the stones set in the box.
TEST_F(Mission1Test, NextChecksOnlyThatAllStonesAreSet) {
    struct Case {
        std::vector<std::string> flags;
        bool leaves;
        std::string top;
    };
    // The Get flags say a stone was picked up, and SetM1AllStones says all are in the box. Two or
    // no stones picked up gives one text, and all three picked up but not set gives another. The
    // last row has no Get flags at all and still leaves, so the way out depends on the set flag
    // alone.
    const std::vector<Case> cases = {
        {{}, false, "2045"},
        {{"GetM1StoneBlue", "GetM1StoneGreen"}, false, "2045"},
        {{"GetM1StoneBlue", "GetM1StoneGreen", "GetM1StoneRed"}, false, "2051"},
        {{"SetM1AllStones"}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.size());
        missions->ClearAll();
        Step(2);
        GameDataManager::ClearMissionDatas(0);
        GameDataManager::GetMissionDatas(0);
        // Puts the setting back to "0" so each case starts with an unfinished chapter and a "1"
        // afterwards can only come from this case.
        GameDataManager::SaveSetting("Mission1Finish", "0");
        for (const auto& f : c.flags) GameDataManager::SaveOperationData(f);
        Mission1* chapter = Open();
        ASSERT_NE(chapter, nullptr);
        (*UIRoot::Instance)->m_TopText->text.clear();
        chapter->Btn_Next();
        EXPECT_EQ(Top(), Said(c.top));
        // Leaving takes time, so the result is read 3 s later. Index 1 means the next chapter is
        // open and 0 that the player stayed. The cases that must not leave wait just as long, so a
        // late change of chapter would be noticed.
        StepSeconds(3);
        EXPECT_EQ(GameDataManager::GetSetttingData("Mission1Finish", std::string("0")), c.leaves ? "1" : "0");
        EXPECT_EQ(testing_support::OpenMissionIndex(), c.leaves ? 1 : 0);
    }
}

// The knife serves the turnip and the bread; it is gone after the second cut in either order.
TEST_F(Mission1Test, KnifeGoesAfterBothCutsInEitherOrder) {
    for (bool turnipFirst : {true, false}) {
        SCOPED_TRACE(turnipFirst ? "turnip first" : "bread first");
        missions->ClearAll();
        Step(2);
        GameDataManager::ClearMissionDatas(0);
        GameDataManager::GetMissionDatas(0);
        GameDataManager::SaveGetBagData("M1Turnip");
        Mission1* chapter = Open();
        ASSERT_NE(chapter, nullptr);
        Give("M1Knife", false);
        auto cutBread = [&] {
            Select("M1Knife");
            GameDataManager::SaveOperationData("CutM1Brand");  // the operation saves before it calls
            chapter->CutM1Brand();
        };
        // Opening the close-up selects the turnip, so the knife has to be selected afterwards or
        // the tap would find the wrong item in hand. The close-up stays open through that change.
        // The two frames after the tap let the turnip and its close-up go before the checks.
        auto cutTurnip = [&] {
            ASSERT_NE(CloseUp<M1Turnip>("M1Turnip"), nullptr);
            Select("M1Knife");
            ASSERT_TRUE(Tap(kPops + "M1Turnip/Turnip"));
            Step(2);
        };
        if (turnipFirst) cutTurnip(); else cutBread();
        // After one cut the knife must still be there for the other. Each cut therefore has to
        // check whether the other has been made, and the two passes of the loop test both
        // directions.
        EXPECT_TRUE(Bag()->HasItem("M1Knife"));
        if (turnipFirst) cutBread(); else cutTurnip();
        EXPECT_FALSE(Bag()->HasItem("M1Knife"));
        EXPECT_EQ(Count("M1Knife"), 0);
        EXPECT_TRUE(Bag()->HasItem("M1TurnipSlice"));
        EXPECT_FALSE(Bag()->HasItem("M1Turnip")) << "the cut turnip leaves the bag";
        // The close-up has to leave the dictionary along with the turnip, so nothing can look up a
        // close-up whose item is gone.
        EXPECT_EQ(missions->m_BagPopDic.count("M1Turnip"), 0u);
    }
}

// The cut of the bread takes the knife by name, even when another item is selected.
TEST_F(Mission1Test, BreadCutTakesTheKnifeNotTheSelection) {
    // With the turnip already cut, the bread is the second cut, so this is the call that has to
    // remove the knife. The rag is in hand at that moment and would be lost if the selected item
    // were removed instead.
    GameDataManager::SaveOperationData("CutM1Turnip");
    Mission1* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    Give("M1Knife", false);
    Give("M1Rag", true);
    GameDataManager::SaveOperationData("CutM1Brand");
    chapter->CutM1Brand();
    EXPECT_FALSE(Bag()->HasItem("M1Knife"));
    EXPECT_TRUE(Bag()->HasItem("M1Rag"));
}

// The key shows after the pop-up closes with the trap set, and at once in a recreated chapter.
TEST_F(Mission1Test, MouseHoleKeyAfterClosingAndAfterRecreation) {
    Mission1* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    auto* hole = dynamic_cast<Pop1MouseHole*>(chapter->m_Pops[1].get());
    ASSERT_NE(hole, nullptr);
    hole->Btn_Open();
    Step();
    // Without the trap in hand the tap saves nothing and only shows a text. The same tap succeeds
    // below once the trap is selected.
    ASSERT_TRUE(Tap(kPops + "Pop1MouseHole/HoleTrigger"));
    EXPECT_FALSE(Flag("SetM1MouseTrap")) << "no trap selected";
    EXPECT_EQ(Top(), Said("2020"));
    Give("M1MouseTrap", true);
    ASSERT_TRUE(Tap(kPops + "Pop1MouseHole/HoleTrigger"));
    EXPECT_TRUE(Flag("SetM1MouseTrap"));
    EXPECT_FALSE(Bag()->HasItem("M1MouseTrap"));
    // The trigger stops taking taps as soon as the trap is set, so a second trap cannot be placed
    // and the trigger no longer competes with the key for taps.
    EXPECT_FALSE(hole->m_SetTrigger->raycastTarget);
    StepSeconds(1.1);
    EXPECT_FALSE(hole->m_KeyImage->raycastTarget) << "no key while the player watches";
    EXPECT_FLOAT_EQ(hole->m_BrandImage->color.a, 1);
    // Closing is what swaps the bait for the key. Until then the bait stays visible and the key
    // takes no taps, however long the player waits.
    hole->Btn_Close();
    Step();
    EXPECT_TRUE(hole->m_KeyImage->raycastTarget);
    EXPECT_FLOAT_EQ(hole->m_KeyImage->color.a, 1);
    EXPECT_FLOAT_EQ(hole->m_BrandImage->color.a, 0);

    // With SetM1MouseTrap saved and GetM1Key not, a new chapter shows the key without the pop-up
    // being opened or closed. Once GetM1Key is saved too, the next recreation below has to keep
    // the key hidden. These two flags are all the mouse hole is checked to restore from.
    chapter = Recreate();
    hole = dynamic_cast<Pop1MouseHole*>(chapter->m_Pops[1].get());
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->m_KeyImage->raycastTarget) << "the mouse has been while the chapter was away";
    EXPECT_FLOAT_EQ(hole->m_SetMouseTripImage->color.a, 1);
    EXPECT_FALSE(hole->m_SetTrigger->raycastTarget);
    hole->Btn_Open();
    Step();
    // The key can take this tap because the trigger, which covers the whole pop-up, has stopped
    // receiving taps.
    ASSERT_TRUE(Tap(kPops + "Pop1MouseHole/HoleKey"));
    EXPECT_TRUE(Bag()->HasItem("M1Key"));
    EXPECT_TRUE(Flag("GetM1Key"));
    EXPECT_FALSE(hole->m_KeyImage->raycastTarget);

    chapter = Recreate();
    hole = dynamic_cast<Pop1MouseHole*>(chapter->m_Pops[1].get());
    EXPECT_FALSE(hole->m_KeyImage->raycastTarget) << "a taken key stays taken";
    EXPECT_FALSE(hole->m_SetTrigger->raycastTarget) << "the set trap takes no taps";
}

// The broom under the bed stops the trigger, now and when restored before the knife is taken.
TEST_F(Mission1Test, BroomUnderTheBed) {
    Mission1* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    auto* bed = dynamic_cast<Pop1BedDown*>(chapter->m_Pops[0].get());
    ASSERT_NE(bed, nullptr);
    // The method is called directly, so the pop-up need not be open. The first call has no broom
    // in hand and must leave the flag unset.
    bed->Btn_SetBroom();
    EXPECT_FALSE(Flag("SetM1Broom"));
    EXPECT_EQ(Top(), Said("2011"));
    Give("M1Broom", true);
    bed->Btn_SetBroom();
    EXPECT_TRUE(Flag("SetM1Broom"));
    EXPECT_FALSE(Bag()->HasItem("M1Broom"));
    EXPECT_FALSE(bed->m_Trigger->raycastTarget);
    // After 0.6 s the slide has ended: y has gone from 100 in the template to -45, and x is still
    // 30. The recreated pop-up has to put the broom at the same height at once, without a slide.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(bed->m_BroomTrans->anchoredPosition().y, -45);
    EXPECT_FLOAT_EQ(bed->m_BroomTrans->anchoredPosition().x, 30);
    bed = dynamic_cast<Pop1BedDown*>(Recreate()->m_Pops[0].get());
    EXPECT_FALSE(bed->m_Trigger->raycastTarget);
    EXPECT_FLOAT_EQ(bed->m_BroomTrans->anchoredPosition().y, -45);
}

// The drawer slides out when solved and is found out when restored, at the same place.
TEST_F(Mission1Test, DrawerSlidesOutOnOpeningAndIsRestoredOut) {
    Mission1* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    auto* lock = dynamic_cast<Pop1DrawLock*>(chapter->m_Pops[2].get());
    ASSERT_NE(lock, nullptr);
    lock->Btn_Open();
    Step();
    // The face starts at index 0 and the key is 1, so this one tap solves the lock.
    ASSERT_TRUE(Tap(kPops + "Pop1DrawLock/Face"));
    EXPECT_TRUE(Flag("OpenM1DrawLock"));
    StepSeconds(0.6);
    const engine::Vector2 slid = lock->m_OpenTrans->anchoredPosition();
    // The drawer stands at x 20 in the template to tell two ways of moving apart. The slide
    // changes y alone and leaves x at 20, while the restore sets the whole position and gives x 0.
    // Both must end at y -135.
    EXPECT_FLOAT_EQ(slid.x, 20) << "the slide moves y only";
    lock = dynamic_cast<Pop1DrawLock*>(Recreate()->m_Pops[2].get());
    ASSERT_NE(lock, nullptr);
    const engine::Vector2 restored = lock->m_OpenTrans->anchoredPosition();
    EXPECT_FLOAT_EQ(restored.x, 0);
    EXPECT_FLOAT_EQ(restored.y, slid.y) << "no jump between the slide and the restore";
    EXPECT_FLOAT_EQ(restored.y, -135);
}

// Each insect walks its own path: checked just before the end of each of the first three moves,
// with the turns made on the way.
TEST_F(Mission1Test, InsectsWalkTheirPaths) {
    Mission1* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    auto* wall = dynamic_cast<Pop1InserctWall*>(chapter->m_Pops[3].get());
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->m_InserctTrans.size(), 4u);
    // Where an insect should be just before a move ends, and how far it has turned since the
    // start. Angles are in degrees and negative values follow the direction the insects turn.
    struct Point { float x, y, turned; };
    const float y1 = wall->m_InserctTrans[1]->anchoredPosition().y;
    // The first list is empty because insect 0 only rides on the ring, which is checked
    // separately. The first point of insects 1 and 2 keeps their own starting height, since that
    // move changes x only.
    const std::vector<std::vector<Point>> paths = {
        {},
        {{50, y1, 0}, {50, 150, -90}, {250, 150, -180}},
        {{-250, wall->m_InserctTrans[2]->anchoredPosition().y, 0}, {-150, -50, -120}, {-50, -150, -240}},
        {{150, -150, 0}, {50, -100, -90}, {150, -50, -180}},
    };
    std::vector<float> start;
    // Angles are noted before the wall is opened, while the insects stand still, so the later
    // turns are measured from rest.
    for (auto& rt : wall->m_InserctTrans) start.push_back(rt->localRotationZ());
    const float ringStart = wall->m_InserctTrans[0]->parent()->localRotationZ();
    // Brings a difference of angles into the range above -360 up to 0, so a turn reads the same
    // however the engine reports the angle: both 270 and -90 give -90. A tiny positive error would
    // come out near -360, which is why the check for a turn of 0 below uses the plain difference.
    auto turned = [](float now, float from) {
        float d = std::fmod(now - from, 360.f);
        return d > 0 ? d - 360 : d;
    };
    wall->Btn_Open();
    for (size_t step = 0; step < 3; ++step) {
        // The checks fall on frames 59, 119 and 179, one frame before each one-second move ends.
        // The longest move covers 200 units in 60 frames, about 3.3 per frame, so a tolerance of 4
        // allows for the missing frame but not for much more.
        Step(step == 0 ? 59 : 60);  // 1/60 s before the move ends
        for (size_t i = 1; i < 4; ++i) {
            const auto* rt = wall->m_InserctTrans[i].get();
            const Point& p = paths[i][step];
            EXPECT_NEAR(rt->anchoredPosition().x, p.x, 4) << "insect " << i << " move " << step;
            EXPECT_NEAR(rt->anchoredPosition().y, p.y, 4) << "insect " << i << " move " << step;
            EXPECT_NEAR(p.turned == 0 ? rt->localRotationZ() - start[i] : turned(rt->localRotationZ(), start[i]),
                        p.turned, 0.5f)
                << "insect " << i << " move " << step;
        }
        // The expected angles are -88.5, -178.5 and -268.5 degrees. One frame turns the ring by
        // 1.5 degrees, so the tolerance of 1 also catches a ring that is a whole frame early or
        // late.
        const float ring = turned(wall->m_InserctTrans[0]->parent()->localRotationZ(), ringStart);
        EXPECT_NEAR(ring, -360.f * (60 * step + 59) / 240, 1) << "the ring turns once in 4 s";
    }
}

// The insects move only while the wall is open, resume where they stopped, and loop.
TEST_F(Mission1Test, InsectsRunOnlyWhileOpenAndLoop) {
    Mission1* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    auto* wall = dynamic_cast<Pop1InserctWall*>(chapter->m_Pops[3].get());
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->m_InserctTweeners.size(), 4u);
    engine::RectTransform* bug1 = wall->m_InserctTrans[1].get();
    engine::Transform* ring = wall->m_InserctTrans[0]->parent();
    // A second goes by with the wall still closed. The insects have their animations already, but
    // insect 1 must still be at x 250, its place in the template.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(bug1->anchoredPosition().x, 250) << "paused until opened";
    wall->Btn_Open();
    StepSeconds(1.0);
    EXPECT_NEAR(bug1->anchoredPosition().x, 50, 1);
    EXPECT_NEAR(ring->localRotationZ(), -90, 3);
    wall->Btn_Close();
    // The position is noted one frame after closing, and after another second it must be exactly
    // equal. Even slow movement behind the closed pop-up would fail here.
    Step();
    const engine::Vector2 stopped = bug1->anchoredPosition();
    const float angle = ring->localRotationZ();
    StepSeconds(1);
    EXPECT_EQ(bug1->anchoredPosition().x, stopped.x);
    EXPECT_EQ(ring->localRotationZ(), angle) << "paused while closed";
    wall->Btn_Open();
    // The second move of insect 1 goes from y 50 to y 150 in one second, so half a second after
    // reopening it should be near 100. Starting over would leave it at its first height of 50.
    StepSeconds(0.5);
    EXPECT_NEAR(bug1->anchoredPosition().y, 100, 25) << "resumes on the way up, not from the start";
    // This brings the open time to 4.5 s, enough for a full loop. The animation must still be
    // active and playing then, because closing and opening the wall go on pausing and resuming the
    // same one.
    StepSeconds(3.0);
    EXPECT_TRUE(wall->m_InserctTweeners[1].IsActive()) << "kept after a loop";
    EXPECT_GE(wall->m_InserctTweeners[1].CompletedLoops(), 1);
    EXPECT_TRUE(wall->m_InserctTweeners[1].IsPlaying());
}

// The rag goes only once all four dishes are clean, whichever is cleaned last.
class Mission1RagTest : public Mission1Test, public ::testing::WithParamInterface<int> {};

TEST_P(Mission1RagTest, TheRagGoesWithTheLastDish) {
    const int last = GetParam();
    Mission1* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    Give("M1Rag", false);
    // With last = 2, dishes 1, 3 and 4 are cleaned first and the rag must survive each of them;
    // cleaning dish 2 then removes it. An action that counted only its own dish, or took dish 4 as
    // the end, would fail in one of the four runs.
    for (int i = 1; i <= 4; ++i) {
        if (i == last) continue;
        GameDataManager::SaveOperationData("CleanM1Dish" + std::to_string(i));
        ASSERT_TRUE(MissionBase::CallAction(chapter, "CleanM1Dish" + std::to_string(i)));
        EXPECT_TRUE(Bag()->HasItem("M1Rag")) << "dish " << last << " is still dirty";
    }
    GameDataManager::SaveOperationData("CleanM1Dish" + std::to_string(last));
    ASSERT_TRUE(MissionBase::CallAction(chapter, "CleanM1Dish" + std::to_string(last)));
    EXPECT_FALSE(Bag()->HasItem("M1Rag"));
}

// Runs the test once for each dish as the last one, with names such as Dish2Last so that a failure
// says which order broke.
INSTANTIATE_TEST_SUITE_P(EachDishLast, Mission1RagTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Dish" + std::to_string(info.param) + "Last"; });

// The rag goes once all four dishes are clean; the shovel and the handle animate.
TEST_F(Mission1Test, ChapterActions) {
    Mission1* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    Give("M1Rag", false);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        // Read before each cleaning, so the last pass proves that three clean dishes are not
        // enough. The dishes are cleaned in the order 4, 3, 2, 1.
        EXPECT_TRUE(Bag()->HasItem("M1Rag"));
        GameDataManager::SaveOperationData("CleanM1Dish" + std::to_string(5 - i));
        ASSERT_TRUE(MissionBase::CallAction(chapter, "CleanM1Dish" + std::to_string(5 - i)));
    }
    EXPECT_FALSE(Bag()->HasItem("M1Rag"));

    ASSERT_TRUE(MissionBase::CallAction(chapter, "PreShovelM1Earth"));
    Step();
    // The shovel appears within one frame, without a fade. It has reached its digging place about
    // 0.55 s later, and 1.6 s after that it has turned and is hidden again, so the checks have to
    // follow this timing.
    EXPECT_FLOAT_EQ(chapter->m_ShovelImage->color.a, 1);
    StepSeconds(0.55);
    engine::RectTransform* shovel = chapter->m_ShovelImage->rectTransform();
    EXPECT_FLOAT_EQ(shovel->anchoredPosition().x, -137);
    EXPECT_FLOAT_EQ(shovel->anchoredPosition().y, -98);
    StepSeconds(1.6);
    EXPECT_NEAR(shovel->localRotationZ(), 10, 0.01);
    EXPECT_FLOAT_EQ(chapter->m_ShovelImage->color.a, 0);

    ASSERT_TRUE(MissionBase::CallAction(chapter, "PreSetM1DoorHand"));
    // The handle fades in and stays, unlike the shovel, which ends hidden.
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(chapter->m_SetDoorHandImage->color.a, 1);
}

}  // namespace

namespace {

// A tap on the pop-up's frame stays with the pop-up; a tap beyond the frame closes it. The HUD's
// close buttons show only while there is something for them to close.
TEST_F(Mission1Test, TheFrameKeepsItsTapsAndTheHudClosesOnlyWhatIsOpen) {
    Mission1* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    auto* hud = Hud();
    ASSERT_NE(hud, nullptr);
    // Two frames let the HUD catch up with what is open before its buttons are read. The same wait
    // is used after opening and after closing the pop-up.
    Step(2);
    EXPECT_FALSE(hud->m_PopCloseGo->activeSelf());
    EXPECT_FALSE(hud->m_PanelCloseGo->activeSelf());
    missions->OpenPop(chapter->m_Pops[0].get());
    StepSeconds(0.5);
    PopBase* pop = missions->TopPop();
    ASSERT_NE(pop, nullptr);
    Step(2);
    EXPECT_TRUE(hud->m_PopCloseGo->activeSelf());
    // The taps are placed relative to the pop-up's own rectangle on screen. 20 beyond its right
    // edge is still on the frame, 10 inside the corner is on its picture, and 120 beyond the edge
    // is outside the frame. The tap that closes comes last because the others need the pop-up
    // open.
    const engine::Rect box = pop->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
    TapAt({box.x + box.width + 20, box.center().y});
    StepSeconds(0.5);
    EXPECT_EQ(missions->TopPop(), pop) << "a tap on the frame";
    TapAt({box.x + 10, box.y + 10});
    StepSeconds(0.5);
    EXPECT_EQ(missions->TopPop(), pop) << "a tap on the pop-up's own picture";
    TapAt({box.x + box.width + 120, box.center().y});
    StepSeconds(0.5);
    EXPECT_EQ(missions->TopPop(), nullptr) << "a tap beyond the frame";
    Step(2);
    EXPECT_FALSE(hud->m_PopCloseGo->activeSelf());
}

// What the canvas draws after the pop-up's backdrop, in drawing order, leaving out the pop-up itself
// and the parts kept bright on purpose (paths that start with one of keptBright).
std::vector<std::string> BrightAboveThePopUpsDim(const engine::GameObject* root, const std::vector<std::string>& keptBright) {
    // Walks the tree depth first, a parent before its children and siblings in order, which is the
    // drawing order. It returns the path of each node with a visible graphic that comes after the
    // backdrop and so is not dimmed by it.
    std::vector<std::string> bright;
    bool behindBackdrop = true;
    std::function<void(const engine::GameObject*, const std::string&)> walk = [&](const engine::GameObject* node,
                                                                                   const std::string& path) {
        // An inactive node hides its whole subtree, so nothing below it needs a look.
        if (!node->activeInHierarchy()) return;
        if (node->name() == "PopCloseMask") {
            // From here on nodes are drawn above the dim. Returning at once skips the children of
            // the backdrop, among them the pop-up itself, which is meant to be bright.
            behindBackdrop = false;
            return;
        }
        // True when the path starts with one of the kept paths. Children of a kept node share that
        // start and are left out too, but so would be a sibling whose name merely begins the same
        // way.
        const bool kept = std::any_of(keptBright.begin(), keptBright.end(),
                                      [&](const std::string& k) { return path.rfind(k, 0) == 0; });
        if (!behindBackdrop && !kept)
            for (const engine::Graphic* g : node->GetComponents<engine::Graphic>())
                if (g->isActiveAndEnabled() && g->drawColor().a > 0) {
                    // A node is listed once, even if it carries several visible graphics.
                    bright.push_back(path);
                    break;
                }
        for (const engine::GameObject* child : node->children()) walk(child, path + "/" + child->name());
    };
    walk(root, root->name());
    return bright;
}

// The bag, hints, shop, gold and skip act while a pop-up is open and stay bright; the chapter's name
// and the way back to the title do not, and leave no bright part above the pop-up's dim.
TEST_F(Mission1Test, WhileAPopUpIsOpenOnlyTheHudPartsThatActOnItAreDrawnAboveItsDim) {
    Mission1* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    auto* hud = Hud();
    ASSERT_NE(hud, nullptr);
    Step(2);
    const std::string kHud = "UIRoot/WindowDown/Window_Common/";
    EXPECT_TRUE(hud->m_MissionNameText->gameObject()->activeInHierarchy());
    missions->OpenPop(chapter->m_Pops[0].get());
    StepSeconds(0.5);
    // This check also guards the result below: with no pop-up open the walk might never pass an
    // active backdrop, and the list would then be empty for the wrong reason.
    ASSERT_NE(missions->TopPop(), nullptr);
    Step(2);
    // Everything bright above the dim must be on this list. The chapter's name and BtnBackToStart
    // are left out on purpose, so the test fails if either stays visible while a pop-up is open.
    const std::vector<std::string> kept = {kHud + "BtnPopClose", kHud + "BtnHelp", kHud + "BtnShop",
                                           kHud + "BtnFreeGold", kHud + "SkipBtn", kHud + "ClickEffect",
                                           "UIRoot/WindowDown/Window_Bag", "UIRoot/TopMaskBg", "UIRoot/FloatingBg",
                                           "UIRoot/LoadingBg"};
    const engine::GameObject* root = (*UIRoot::Instance)->gameObject();
    // The paths are joined into one text, so a failed comparison with "" prints every part that is
    // too bright, not just a count.
    std::string listed;
    for (const std::string& path : BrightAboveThePopUpsDim(root, kept)) listed += path + "\n";
    EXPECT_EQ(listed, "");
    // Once the pop-up has closed, the name and the way back have to return, so hiding them may
    // last only as long as the pop-up does.
    missions->ClosePop();
    StepSeconds(0.5);
    Step(2);
    EXPECT_TRUE(hud->m_MissionNameText->gameObject()->activeInHierarchy()) << "the chapter's name back once it closes";
    EXPECT_TRUE(EngineExtensions::FindChild_ByName(hud->gameObject(), "BtnBackToStart")->activeInHierarchy());
}

}  // namespace
