/*
 * Builds a small JSON chapter as a test prefab, opens it through the mission manager, and plays
 * its puzzles by tapping nodes or calling the handlers directly, then checks saved flags, bag
 * contents and image state. Progress lives in GameDataManager's static flags and bag data, which
 * outlast a chapter object, so tests save flags, rebuild the chapter and look at what it restores.
 * Fresh must clear that shared state before flags are saved, and the flags must be saved before
 * Open, because the chapter reads them while it is set up. Animations advance only when a test
 * steps time, so the waits are part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "foundation/core/EngineExtensions.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/LanguageManager.h"
#include "game/missions/Mission4.h"
#include "game/puzzles/mission3/Pop4GameBox.h"
#include "game/puzzles/mission3/Pop4LLK.h"
#include "game/puzzles/mission3/Pop4PumpkinLock.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Bag.h"
#include "tests/game/TestItems.h"
#include "tests/game/missions/MissionWorld.h"

namespace {

using testing_support::MissionWorld;

// An image node; alpha 0 and no taps unless asked.
// Each node gets a place of its own on a grid, so no node covers another.
int g_places = 0;
// Fills rows of 20 from the top left: place 0 is [-360, 280], place 19 is [362, 280], place 20
// starts the next row at [-360, 240]. The steps of 38 and 40 leave a gap around nodes 34 wide. C++
// does not fix the order in which the operands of + are evaluated, so a place is unique within one
// prefab but not tied to a particular node; tests must find nodes by path.
std::string Place() {
    const int at = g_places++;
    return "[" + std::to_string(-360 + (at % 20) * 38) + ", " + std::to_string(280 - (at / 20) * 40) + "]";
}

// The extra text lands inside the components array, right after the Image, so it has to begin with
// a comma and hold whole components.
std::string Node(const std::string& name, bool shown = false, bool taps = false, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "rect": {"pos": )" + Place() + R"(, "size": [34, 34]}, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, )" +
           (shown ? "1" : "0") + R"(], "raycastTarget": )" + (taps ? "true" : "false") + "}}" + extra + "]}";
}

// Gives a comma-separated list without brackets, numbered from 0: Refs("Star", 11) names Star0 to
// Star10. These names must match the ones Buttons and Texts make with the same prefix and count.
std::string Refs(const std::string& prefix, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += std::string(i ? "," : "") + R"({"ref": ")" + prefix + std::to_string(i) + R"("})";
    return out;
}

// Each button starts with a comma, so the result can follow another child directly. Where it is
// the first thing in a children list, the caller has to cut that comma off, as the Tiles pop does
// with substr(1).
std::string Buttons(const std::string& prefix, int n, bool shown, bool taps) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "," + Node(prefix + std::to_string(i), shown, taps, R"(, {"type": "Button"})");
    return out;
}

// Same leading comma as Buttons. The texts start with alpha 0 and take no taps, so the game box
// has to make a symbol visible itself.
std::string Texts(int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += R"(, {"name": "Text)" + std::to_string(i) + R"(", "rect": {"pos": )" + Place() + R"(, "size": [30, 30]}, "components": [{"type": "Text", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]})";
    return out;
}

// A lock with one face, two sprites and the key 1: a single click on face 0 moves it from the
// first sprite to the second and opens it. The face is referenced through the pumpkin's own name
// because both pumpkins have a child called Face0. Both also point at the same Hammer node of the
// chapter.
std::string Pumpkin(int n) {
    const std::string name = "Pumpkin" + std::to_string(n);
    return R"({"name": ")" + name + R"(", "active": false, "rect": {"size": [1100, 600]},
   "components": [{"type": "Pop4PumpkinLock", "fields": {"m_OpreationName": "OpenM4PumpkinLock)" + std::to_string(n) +
           R"(", "m_Key": [1], "m_Triggers": [{"ref": ")" + name + R"(/Face0"}], "m_Sprites": ["textures:BagSlot", "textures:BagSelect"],
     "m_HummerImage": {"ref": "Hammer"}}}, {"type": "Image"}],
   "children": [)" + Node("Face0", true, true, R"(, {"type": "Button"})") + "]}";
}

// The root node is named Mission3 while its component is the class Mission4; kRoom follows the
// node name. The order of m_Pops matters, since Pop<T>(i) indexes it: game box 0, tiles 1,
// pumpkins 2 and 3. The pops start inactive and are shown through OpenPop.
std::string Chapter() {
    // Starting the grid over makes the prefab use the same set of places for each test.
    g_places = 0;
    return R"({"format": 1, "root": {
 "name": "Mission3", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
 "components": [{"type": "Mission4", "fields": {
   "m_Pops": [{"ref": "GameBox"}, {"ref": "Tiles"}, {"ref": "Pumpkin1"}, {"ref": "Pumpkin2"}],
   "m_OperationDatas": [{"m_ChapterOperationDatas": []}], "m_ChapterLocks": [{"m_Locks": []}],
   "m_HitSawTrigger": {"ref": "Lever"}, "m_HandleMask": {"ref": "Mask"}, "m_StoneImage": {"ref": "Stone"},
   "m_PineappleImage": {"ref": "Pineapple"}, "m_Paper1Image": {"ref": "Paper1"}, "m_Paper2Image": {"ref": "Paper2"},
   "m_CobNetImage": {"ref": "Cobweb"}, "m_FairyImage": {"ref": "Fairy"}, "m_RainbowImage": {"ref": "Rainbow"},
   "m_KeyImage": {"ref": "Key"}, "m_EdgeAxeTrigger": {"ref": "AxeTrigger"}, "m_EdgeAxeImage": {"ref": "Axe"},
   "m_NextTrigger": {"ref": "Next"}, "m_NextCursor": {"ref": "Cursor"}, "m_SawFloating": {"ref": "Saw/Shine"},
   "m_StarTriggers": [)" + Refs("Star", 11) + R"(],
   "m_SawTrans": {"ref": "Saw"}, "m_BucketTrans": {"ref": "Bucket"}, "m_CarTrans": {"ref": "Car"},
   "m_CoinToken": {"ref": "CoinCup/CoinToken"}}}],
 "children": [
  )" + Node("Lever", true, true, R"(, {"type": "Button", "fields": {"onClick": [{"target": {"ref": "", "comp": "Mission4"}, "method": "Btn_HitSaw"}]}})") +
           "," + Node("Mask", true) + "," + Node("Stone", true) + "," + Node("Pineapple") + "," + Node("Paper1") + "," +
           Node("Paper2") + "," + Node("Cobweb", true) + "," + Node("Fairy") + "," + Node("Rainbow", true) + "," + Node("Key") +
           "," + Node("AxeTrigger") + "," + Node("Axe") + "," + Node("Next") + "," + Node("Cursor") + "," + Node("Hammer") +
           R"(,
  {"name": "Saw", "rect": {"pos": [-480, -270], "size": [60, 60]}, "components": [{"type": "Image", "fields": {"raycastTarget": false}},
    {"type": "Button", "fields": {"onClick": [{"target": {"ref": "", "comp": "Mission4"}, "method": "Btn_GetSaw"}]}}],
   "children": [)" + Node("Shine", true) + R"(]},
  {"name": "Bucket", "rect": {"pos": [300, 100], "size": [60, 60]}},
  {"name": "Car", "rect": {"pos": [-300, 79], "size": [100, 60]}},
  {"name": "CoinCup", "rect": {"pos": [-480, -200], "size": [60, 60]}, "components": [{"type": "Image", "fields": {}},
    {"type": "Button", "fields": {"onClick": [{"target": {"ref": "", "comp": "Mission4"}, "method": "Btn_GetCoin"}]}}],
   "children": [)" + Node("CoinToken", true) + R"(]})" +
           Buttons("Star", 11, false, true) + R"(,
  {"name": "GameBox", "active": false, "rect": {"size": [1100, 600]},
   "components": [{"type": "Pop4GameBox", "fields": {"m_OpreationName": "OpenM4GameBox", "m_Triggers": [)" + Refs("GameBox/Btn", 8) +
           R"(], "m_Texts": [)" + Refs("GameBox/Text", 8) + R"(]}}, {"type": "Image"}],
   "children": [)" + Node("Slot", true, true, R"(, {"type": "Button", "fields": {"onClick": [{"target": {"ref": "GameBox", "comp": "Pop4GameBox"}, "method": "Btn_SetCoin"}]}})") +
           Buttons("Btn", 8, true, false) + Texts(8) + R"(]},
  {"name": "Tiles", "active": false, "rect": {"size": [1100, 600]},
   "components": [{"type": "Pop4LLK", "fields": {"m_OpreationName": "OpenM4LLK", "m_Triggers": [)" + Refs("Tiles/Tile", 70) +
           R"(], "m_LLKSprites": ["textures:BagSlot", "textures:BagSelect", "textures:BagSlot", "textures:BagSelect",
             "textures:BagSlot", "textures:BagSelect", "textures:BagSlot", "textures:BagSelect", "textures:BagSlot",
             "textures:BagSelect", "textures:BagSlot", "textures:BagSelect", "textures:BagSlot", "textures:BagSelect"]}}, {"type": "Image"}],
   "children": [)" + Buttons("Tile", 70, true, true).substr(1) + R"(]},
  )" + Pumpkin(1) + "," + Pumpkin(2) + R"(
 ]}})";
}

// A cut-scene reduced to one full-screen button. Tapping it calls AnimationEvent::Anim2, so a test
// decides when the scene's event comes instead of waiting for an animation.
const char* const kAnim2 = R"({"format": 1, "root": {"name": "Anim2", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
 "components": [{"type": "AnimationEvent"}, {"type": "Image"},
   {"type": "Button", "fields": {"onClick": [{"target": {"ref": "", "comp": "AnimationEvent"}, "method": "Anim2"}]}}]}})";

// Fixture for this chapter. Its data sits at index 2, and Fresh and Open must use the same index,
// or the flags a test saves would not be the ones the chapter reads.
class Mission4Test : public MissionWorld {
protected:
    // The base set-up runs first, because what follows adds to dictionaries and services it relies
    // on. The items are entered in the bag dictionary before a test asks GetItemInfo for them, and
    // the two extra text rows are the hints that tests compare with the top text.
    void SetUp() override {
        MissionWorld::SetUp();
        testing_support::AddTestPrefabs({{"Mission3.tmpl.json", Chapter()}, {"Anim2.tmpl.json", kAnim2}});
        const std::vector<std::string> items = {"M4Screw", "M4Seesaw", "M4Saw", "M4Handle", "M4Pineapple",
                                                "M4Paper1", "M4Paper2", "M4Coin", "M4Stone"};
        for (const auto& name : items) (*GameDataManager::m_BagItemDic)[name] = {name, "BagSlot", "0", ""};
        testing_support::AddItemTexts(items);
        testing_support::AddItemTexts({"2054", "2064"});
        Fresh();
    }
    // Empties the flags and the bag, then saves two chat flags again, so each Restart has those
    // two in addition to the flags it is given.
    static void Fresh() {
        GameDataManager::GetMissionDatas(2);
        GameDataManager::ClearMissionDatas(2);
        GameDataManager::m_MissionDic->Clear();
        GameDataManager::m_BagData->clear();
        GameDataManager::SaveOperationData("WatchChat7");
        GameDataManager::SaveOperationData("WatchChat25");
    }
    // The wait lets the chapter finish opening before a test touches it. The result is null if no
    // chapter opened or it has another class, which is why tests assert on it before use.
    Mission4* Open() {
        GameDataManager::GetMissionDatas(2);
        Bag()->ResetBagInfo();
        missions->OpenMission(MissionName::Mission3);
        StepSeconds(2.5);
        return dynamic_cast<Mission4*>(missions->m_MissionNow.get());
    }
    // Stands for leaving the game and coming back: the chapter object goes, flags and bag stay.
    // Pointers to the old chapter, its images and its pops must not be used afterwards, so callers
    // assign the result to their variable.
    Mission4* Recreate() {
        missions->ClearAll();
        Step(2);
        return Open();
    }
    // Starts from a chosen point of the story. The old chapter is closed before the data is
    // cleared, and the flags are saved before Open so that the new chapter restores from them.
    Mission4* Restart(const std::vector<std::string>& flags) {
        missions->ClearAll();
        Step(2);
        Fresh();
        for (const auto& f : flags) GameDataManager::SaveOperationData(f);
        return Open();
    }
    template <class T>
    T* Pop(size_t i) {
        // The cast gives null if the pop at that index has another class. The index is not
        // checked, and a chapter must be open.
        return dynamic_cast<T*>(missions->m_MissionNow->m_Pops[i].get());
    }
    // Adds the item through the bag window, as play does, so the saved bag data follows. ASSERT
    // leaves only this helper: a failure is recorded, but the calling test goes on.
    void Give(const std::string& name, bool select) {
        BagItem* item = Bag()->GetItem(GameDataManager::GetItemInfo(name), false, true);
        ASSERT_NE(item, nullptr);
        if (select) Bag()->SelectItem(item);
    }
    // For an item already in the bag. SelectItem is called only when the item is not the selected
    // one, so asking twice does not disturb the selection.
    void Select(const std::string& name) {
        BagItem* item = nullptr;
        ASSERT_TRUE(Bag()->GetItem(name, item)) << name;
        if (!Bag()->IsSelect(name)) Bag()->SelectItem(item);
    }
    // Counts in the saved bag data and not in the window's slots. It gives 0 for an absent item
    // and counts duplicates, which lets tests see that a second coin was not added.
    static int Count(const std::string& name) {
        return static_cast<int>(std::count(GameDataManager::m_BagData->begin(), GameDataManager::m_BagData->end(), name));
    }
    static bool Flag(const std::string& key) { return GameDataManager::GetOpreationData(key); }
    // Top is what the player reads now, Said is the text row in the current language; comparing
    // the two keeps a test independent of the wording.
    static std::string Top() { return UIRoot::Instance->get()->m_TopText->text; }
    static std::string Said(const std::string& id) { return LanguageManager::Instance()->GetText(id); }
};

// Nodes of the chapter itself are tapped under kRoom. A pop that was opened is found under the pop
// panel instead, so its nodes are tapped under kPops.
const std::string kRoom = "UIRoot/MissionPanel/Mission3/";
const std::string kPops = "UIRoot/PopCloseMask/PopScale/PopPanel/";

// Star scripts: only the exact pattern of the first seven lit completes, and then the edge axe
// shows; after a restart the seven show again and the stars take no taps.
TEST_F(Mission4Test, StarTogglesCompleteOnlyOnTheExactPattern) {
    struct Case {
        const char* label;
        // Star indices in the order they are clicked; the same index twice lights the star and
        // puts it out again.
        std::vector<int> taps;
        bool complete;
    };
    // The extra star 7 comes first in "eight lit" because with it last the pattern would already
    // be complete after the seventh. In "a wrong one put out again" star 7 goes out before star 6
    // comes, so the last click makes the exact set. In "one toggled off" 0 to 4 and 6 stay lit,
    // which is six stars, not seven.
    const std::vector<Case> cases = {
        {"nothing", {}, false},
        {"first six", {0, 1, 2, 3, 4, 5}, false},
        {"first seven", {0, 1, 2, 3, 4, 5, 6}, true},
        {"seven in another order", {6, 2, 0, 5, 1, 4, 3}, true},
        {"eight lit", {7, 0, 1, 2, 3, 4, 5, 6}, false},
        {"a wrong one put out again", {7, 0, 1, 2, 3, 4, 5, 7, 6}, true},
        {"one toggled off", {0, 1, 2, 3, 4, 5, 5, 6}, false},
        {"the last seven", {4, 5, 6, 7, 8, 9, 10}, false},
        {"out of range", {0, 1, 2, 3, 4, 5, -1, 11}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Mission4* chapter = Restart({});
        ASSERT_NE(chapter, nullptr);
        // The handler is called directly because -1 and 11 have no button to tap; both must be
        // ignored without lighting anything.
        for (int i : c.taps) chapter->Btn_StarClick(i);
        // Long enough for the axe to fade in fully after the last click.
        StepSeconds(1.1);
        EXPECT_EQ(Flag("CompleteM4Stars"), c.complete);
        EXPECT_FLOAT_EQ(chapter->m_EdgeAxeImage->color.a, c.complete ? 1 : 0);
        EXPECT_EQ(chapter->m_EdgeAxeTrigger->raycastTarget, c.complete);
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(chapter->m_StarTriggers[static_cast<size_t>(i)]->raycastTarget, !c.complete) << i;
        // Only a finished puzzle has something to restore, so the remaining checks are for the
        // completing cases.
        if (!c.complete) continue;
        chapter = Recreate();
        for (int i = 0; i < 11; ++i)
            EXPECT_FLOAT_EQ(chapter->m_StarTriggers[static_cast<size_t>(i)]->color.a, i < 7 ? 1 : 0) << i;
        EXPECT_EQ(chapter->m_EdgeAxeTrigger->raycastTarget, true) << "not taken yet";
        // Saving the flag by hand replaces taking the axe in play. The stars stay complete, so
        // only this flag can keep the axe hidden after the next restart.
        GameDataManager::SaveOperationData("GetM4EdgeAxe");
        chapter = Recreate();
        EXPECT_FLOAT_EQ(chapter->m_EdgeAxeImage->color.a, 0);
        EXPECT_FALSE(chapter->m_EdgeAxeTrigger->raycastTarget);
    }
}

// The game box with a seeded deal: the right sequence opens it; a wrong one leaves it dead until a
// new coin; a coin during the flash restarts it without handing the buttons back early; an open
// box takes no coin.
TEST_F(Mission4Test, GameBoxRepeatsTheSeededDeal) {
    Mission4* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    auto* box = Pop<Pop4GameBox>(0);
    ASSERT_NE(box, nullptr);
    missions->OpenPop(box);
    StepSeconds(1);
    // True only when all eight buttons take taps; one dead button makes it false.
    auto buttonsLive = [&] {
        return std::all_of(box->m_Triggers.begin(), box->m_Triggers.end(), [](auto& t) { return t->raycastTarget; });
    };
    // Pays one coin into the slot after seeding the random generator, so the deal that follows is
    // repeatable. The seed is set again before each coin, because the previous deal has used up
    // numbers. A failed ASSERT leaves only the lambda, not the test.
    auto deal = [&](uint32_t seed) {
        engine::Random::InitState(seed);
        Give("M4Coin", true);
        ASSERT_TRUE(Tap(kPops + "GameBox/Slot"));
        EXPECT_EQ(Count("M4Coin"), 0);
        EXPECT_TRUE(Flag("M4UseM4Coin"));
    };
    // Real taps through the UI, so entering a sequence also proves that the buttons can be
    // reached.
    auto enter = [&](const std::vector<int>& keys) {
        for (int k : keys) ASSERT_TRUE(Tap(kPops + "GameBox/Btn" + std::to_string(k)));
    };

    // The same seed deals the same symbols.
    deal(11);
    // A copy, since the next coin deals into m_Values again. Each value is both a button number
    // and an index into m_Keys, and text i shows m_Keys[m_Values[i]].
    const std::vector<int> first = box->m_Values;
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_GE(first[i], 0);
        EXPECT_LT(first[i], 8);
        EXPECT_EQ(box->m_Texts[i]->text, box->m_Keys[static_cast<size_t>(first[i])]);
    }
    EXPECT_FALSE(buttonsLive()) << "no input while the symbols flash";
    StepSeconds(2);
    // A second coin mid-flash: the old flash must not hand the buttons back at its end.
    deal(11);
    // The same values with the same seed let the rest of the test go on using the copy.
    EXPECT_EQ(box->m_Values, first);
    // The second coin came about 2 s into the first flash, so now the first is about 4 s old and
    // the second 2 s. A leftover timer of the first flash would have handed the buttons back by
    // now.
    StepSeconds(2);
    EXPECT_FALSE(buttonsLive()) << "the first flash would have ended here";
    // The second flash is now about 3.6 s old and has ended.
    StepSeconds(1.6);
    EXPECT_TRUE(buttonsLive());
    EXPECT_FLOAT_EQ(box->m_Texts[0]->color.a, 0) << "ends invisible";

    // Wrong at the last symbol: dead, red, until the next coin.
    std::vector<int> wrong = first;
    // The remainder keeps the value a valid button, so 7 becomes 0, and the result always differs
    // from the right one. Only the eighth symbol is wrong.
    wrong[7] = (wrong[7] + 1) % 8;
    // Seven keys, the correct part of the sequence, leaving the box one short of comparing.
    enter({wrong.begin(), wrong.end() - 1});
    EXPECT_EQ(box->m_Texts[3]->text, box->m_Keys[static_cast<size_t>(wrong[3])]);
    EXPECT_EQ(box->m_Texts[3]->color, engine::Color::white());
    EXPECT_FALSE(Flag("OpenM4GameBox")) << "compared only at the eighth";
    enter({wrong[7]});
    EXPECT_FALSE(Flag("OpenM4GameBox"));
    EXPECT_FALSE(buttonsLive());
    EXPECT_FLOAT_EQ(box->m_Texts[0]->color.r, 1);
    EXPECT_FLOAT_EQ(box->m_Texts[0]->color.g, 0);
    // Called directly, because the dead buttons would not let a tap through.
    box->Btn_TriggerClick(first[0]);
    EXPECT_FALSE(Flag("OpenM4GameBox")) << "dead";

    // Another seed, so the answer is a new deal, and the coin alone must bring the dead box back
    // to life.
    deal(12);
    StepSeconds(3.6);
    ASSERT_TRUE(buttonsLive());
    // The lambda walks the box's own m_Values by reference, so this relies on taps not changing
    // the deal.
    enter(box->m_Values);
    EXPECT_TRUE(Flag("OpenM4GameBox"));
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(box->m_Texts[i]->text, box->m_Keys[static_cast<size_t>(box->m_Values[i])]) << "symbol " << i;
        EXPECT_EQ(box->m_Texts[i]->color, engine::Color::white()) << "the whole sequence shows, symbol " << i;
    }
    // The coin is still counted once after the tap: refused means kept in the bag, not swallowed.
    Give("M4Coin", true);
    ASSERT_TRUE(Tap(kPops + "GameBox/Slot"));
    EXPECT_EQ(Count("M4Coin"), 1) << "an open box refuses the coin";

    // The coin source gives one coin at a time, without a flag.
    Bag()->DeleteItem("M4Coin");
    chapter->Btn_GetCoin();
    chapter->Btn_GetCoin();
    EXPECT_EQ(Count("M4Coin"), 1);
}

// The coin tray draws its top token only while the coin is in it: not while the coin is in the bag
// or spent in the game box, again once a coin that was not spent is gone from the bag.
TEST_F(Mission4Test, TheCoinTrayShowsATokenFewerWhileItsCoinIsOut) {
    Mission4* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    // Captures the chapter variable by reference, so after each Recreate it looks at the new
    // chapter's token and not at a destroyed one.
    auto tokenDrawn = [&] { return chapter->m_CoinToken && chapter->m_CoinToken->isActiveAndEnabled(); };
    ASSERT_TRUE(tokenDrawn()) << "a full tray";
    ASSERT_TRUE(Tap(kRoom + "CoinCup"));
    EXPECT_EQ(Count("M4Coin"), 1);
    EXPECT_FALSE(tokenDrawn()) << "the coin taken";
    chapter = Recreate();
    EXPECT_FALSE(tokenDrawn()) << "the coin still in the bag after a restart";
    // The coin is gone from the bag but M4UseM4Coin was not saved, so the tray has to be full
    // again. Without this the player could be left with no coin to take.
    Bag()->DeleteItem("M4Coin");
    chapter = Recreate();
    EXPECT_TRUE(tokenDrawn()) << "a coin neither held nor spent";
    // The bag is as empty as in the step before; the flag alone makes the difference.
    GameDataManager::SaveOperationData("M4UseM4Coin");
    chapter = Recreate();
    EXPECT_FALSE(tokenDrawn()) << "the coin spent in the game box";
}

// A box skipped while its symbols flash stays shut to taps when the flash ends.
TEST_F(Mission4Test, AGameBoxSkippedMidFlashKeepsItsButtonsOff) {
    ASSERT_NE(Open(), nullptr);
    auto* box = Pop<Pop4GameBox>(0);
    ASSERT_NE(box, nullptr);
    missions->OpenPop(box);
    StepSeconds(1);
    Give("M4Coin", true);
    ASSERT_TRUE(Tap(kPops + "GameBox/Slot"));
    StepSeconds(1);
    box->LockOpen();  // what the paid skip runs
    // With the second before the skip this makes 4 s since the coin, past the end of the 3.6 s a
    // flash is given elsewhere, so a timer still running would have switched the buttons on.
    StepSeconds(3);
    for (size_t i = 0; i < box->m_Triggers.size(); ++i)
        EXPECT_FALSE(box->m_Triggers[i]->raycastTarget) << "button " << i << " came back";
}

// The tile board's layout: seventy tiles, every picture an even number of times; solving it by
// the pairs of that table opens the lock only at the last pair; taps on one tile select and
// deselect, another picture switches.
TEST_F(Mission4Test, TilePairsOpenOnlyWhenAllSeventyAreGone) {
    // An object outside any scene shows the table the class itself brings; the test prefab sets no
    // m_Keys.
    Pop4LLK fresh;
    ASSERT_EQ(fresh.m_Keys.size(), 70u);
    std::map<int, int> counts;
    for (int id : fresh.m_Keys) ++counts[id];
    // Fourteen different pictures numbered 0 to 13, one for each entry of the prefab's sprite
    // list. An odd count would leave a tile without a partner and the board could not be cleared.
    EXPECT_EQ(counts.size(), 14u);
    for (auto [id, n] : counts) {
        EXPECT_TRUE(id >= 0 && id <= 13) << id;
        EXPECT_EQ(n % 2, 0) << id;
    }

    ASSERT_NE(Open(), nullptr);
    auto* tiles = Pop<Pop4LLK>(1);
    ASSERT_NE(tiles, nullptr);
    missions->OpenPop(tiles);
    StepSeconds(1);
    auto tap = [&](int i) { return Tap(kPops + "Tiles/Tile" + std::to_string(i)); };
    // 0 and 4 differ: switch; tapping 4 again clears.
    ASSERT_TRUE(tap(0));
    EXPECT_EQ(tiles->m_NowSelect, 0);
    // A selected tile is darkened to half; full colour means not selected.
    EXPECT_FLOAT_EQ(tiles->m_Triggers[0]->color.r, 0.5f);
    // Tile 1 carries another picture than tile 0, so the selection moves to it and tile 0 gets its
    // full colour back.
    ASSERT_TRUE(tap(1));
    EXPECT_EQ(tiles->m_NowSelect, 1);
    EXPECT_FLOAT_EQ(tiles->m_Triggers[0]->color.r, 1);
    // The selected tile tapped again is deselected; -1 means that nothing is selected, so the
    // pairs below start clean.
    ASSERT_TRUE(tap(1));
    EXPECT_EQ(tiles->m_NowSelect, -1);
    EXPECT_FLOAT_EQ(tiles->m_Triggers[1]->color.r, 1);

    std::map<int, std::vector<int>> byPicture;
    // Groups the tile indices by picture, in rising order, from the keys of the open board.
    for (int i = 0; i < 70; ++i) byPicture[tiles->m_Keys[static_cast<size_t>(i)]].push_back(i);
    int pairs = 0;
    // Takes neighbours in each list: a picture on six tiles gives pairs (0,1), (2,3) and (4,5) of
    // its list. Where the tiles stand on the board is not considered, so two equal pictures must
    // match at any distance. The flag is looked at before each pair, which includes the moment
    // when only the last pair is left.
    for (auto& [id, list] : byPicture)
        for (size_t k = 0; k + 1 < list.size(); k += 2) {
            ASSERT_FALSE(Flag("OpenM4LLK")) << "open before the last pair";
            ASSERT_TRUE(tap(list[k]));
            ASSERT_TRUE(tap(list[k + 1]));
            ++pairs;
        }
    EXPECT_EQ(pairs, 35);
    EXPECT_TRUE(Flag("OpenM4LLK"));
    EXPECT_FALSE(tiles->m_Triggers[69]->raycastTarget);
}

// The hammer shows when the second pumpkin opens, whichever it is, and not again once taken.
TEST_F(Mission4Test, HammerShowsAtTheSecondPumpkinAndNotAfterItWasTaken) {
    for (int firstLock : {0, 1}) {
        SCOPED_TRACE(firstLock);
        Mission4* chapter = Restart({});
        ASSERT_NE(chapter, nullptr);
        // Both pumpkins reference the same hammer node, so reading it from pop 2 is enough
        // whichever lock opens last. It is read again after each Recreate.
        auto* hammer = Pop<Pop4PumpkinLock>(2)->m_HummerImage.get();
        // Pops 2 and 3 in both orders: firstLock 0 gives 2 then 3, firstLock 1 gives 3 then 2.
        const size_t order[2] = {static_cast<size_t>(2 + firstLock), static_cast<size_t>(3 - firstLock)};
        // One click sets the single face to its key and opens the lock. The pop is not opened for
        // this, so the hammer has to react to the flags and not to what is on screen.
        Pop<Pop4PumpkinLock>(order[0])->Btn_TriggerClick(0);
        // Waits out a fade, so that alpha 0 here means no hammer at all and not one about to
        // appear.
        StepSeconds(1.1);
        EXPECT_TRUE(Flag(order[0] == 2 ? "OpenM4PumpkinLock1" : "OpenM4PumpkinLock2"));
        EXPECT_FLOAT_EQ(hammer->color.a, 0);
        EXPECT_FALSE(hammer->raycastTarget);
        Pop<Pop4PumpkinLock>(order[1])->Btn_TriggerClick(0);
        StepSeconds(1.1);
        EXPECT_FLOAT_EQ(hammer->color.a, 1);
        EXPECT_TRUE(hammer->raycastTarget);
        chapter = Recreate();
        hammer = Pop<Pop4PumpkinLock>(2)->m_HummerImage.get();
        EXPECT_FLOAT_EQ(hammer->color.a, 1) << "restored while not taken";
        EXPECT_TRUE(hammer->raycastTarget);
        GameDataManager::SaveOperationData("GetM4Hummer");
        chapter = Recreate();
        hammer = Pop<Pop4PumpkinLock>(2)->m_HummerImage.get();
        EXPECT_FLOAT_EQ(hammer->color.a, 0) << "a taken hammer does not come back";
        EXPECT_FALSE(hammer->raycastTarget);
    }
}

// Lowering the bucket shows the paper the flags call for, once at the bottom; a tap on the bucket
// takes what shows, both papers at once if both do.
TEST_F(Mission4Test, BucketShowsThePaperTheFlagsCallFor) {
    struct Case {
        const char* label;
        std::vector<std::string> flags;
        // What must be visible with the bucket at the bottom. Paper 2 depends on the pineapple,
        // not on whether paper 1 was taken.
        bool paper1, paper2, pineappleLeft;
    };
    const std::vector<Case> cases = {
        {"first lowering", {"SetM4Handle"}, true, false, false},
        {"paper 1 taken", {"SetM4Handle", "GetM4Paper1"}, false, false, false},
        {"pineapple in", {"SetM4Handle", "GetM4Paper1", "SetM4Pineapple"}, false, true, false},
        {"pineapple before paper 1", {"SetM4Handle", "SetM4Pineapple"}, false, true, false},
        {"both taken", {"SetM4Handle", "GetM4Paper1", "SetM4Pineapple", "GetM4Paper2"}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Mission4* chapter = Restart(c.flags);
        ASSERT_NE(chapter, nullptr);
        EXPECT_FLOAT_EQ(chapter->m_HandleMask->color.a, 0);
        // Before the bucket moves, the restored pineapple lies in it as long as paper 2 was not
        // taken; lowering the bucket then removes it.
        const bool pineapple = Flag("SetM4Pineapple") && !Flag("GetM4Paper2");
        EXPECT_FLOAT_EQ(chapter->m_PineappleImage->color.a, pineapple ? 1 : 0);
        chapter->Btn_BucketDown();
        // Still on the way down, so the second call comes during the movement and must not start
        // another.
        StepSeconds(0.2);
        chapter->Btn_BucketDown();  // while moving: nothing
        // About 0.55 s after the first call the bucket has reached the bottom and the images have
        // changed.
        StepSeconds(0.35);
        EXPECT_FLOAT_EQ(chapter->m_Paper1Image->color.a, c.paper1 ? 1 : 0);
        EXPECT_FLOAT_EQ(chapter->m_Paper2Image->color.a, c.paper2 ? 1 : 0);
        EXPECT_FLOAT_EQ(chapter->m_PineappleImage->color.a, c.pineappleLeft ? 1 : 0);
        StepSeconds(0.6);
        // 100 is the height the prefab gives the bucket, so the movement has to end exactly where
        // it began.
        EXPECT_FLOAT_EQ(chapter->m_BucketTrans->anchoredPosition().y, 100) << "back up";
        // The counts below follow what showed: with no paper visible the click adds nothing.
        chapter->Btn_BucketClick();
        EXPECT_EQ(Count("M4Paper1"), c.paper1 ? 1 : 0);
        EXPECT_EQ(Count("M4Paper2"), c.paper2 ? 1 : 0);
    }
    // Both papers showing: one tap takes both.
    Mission4* chapter = Restart({"SetM4Handle", "SetM4Pineapple"});
    // The alphas are set by hand, since none of the lowerings above shows both papers. It works
    // because the click goes by what is visible.
    chapter->m_Paper1Image->color.a = 1;
    chapter->m_Paper2Image->color.a = 1;
    chapter->Btn_BucketClick();
    EXPECT_EQ(Count("M4Paper1"), 1);
    EXPECT_EQ(Count("M4Paper2"), 1);
    // Without the handle the bucket does not move; the handle fits; the pineapple goes in.
    chapter = Restart({});
    // Cleared so that a text left from an earlier step cannot pass for the hint.
    UIRoot::Instance->get()->m_TopText->text.clear();
    chapter->Btn_BucketDown();
    EXPECT_EQ(Top(), Said("2064"));
    // By this time a bucket that had started would be away from its place.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(chapter->m_BucketTrans->anchoredPosition().y, 100);
    // Given and selected, the handle is used up by the same call that would otherwise lower the
    // bucket; the pineapple goes in through a click on the bucket in the same way.
    Give("M4Handle", true);
    chapter->Btn_BucketDown();
    EXPECT_TRUE(Flag("SetM4Handle"));
    EXPECT_EQ(Count("M4Handle"), 0);
    Give("M4Pineapple", true);
    chapter->Btn_BucketClick();
    EXPECT_TRUE(Flag("SetM4Pineapple"));
    EXPECT_EQ(Count("M4Pineapple"), 0);
}

// The two soft-locks of the saw: the screw tried before the saw fell, and the lever hit before
// the stone was set followed by a restart. Both leave the saw reachable.
TEST_F(Mission4Test, SawCannotBeSoftLocked) {
    // The screw first: the lever still throws the saw, the screw is kept.
    Mission4* chapter = Restart({"SetM4Stone"});
    ASSERT_NE(chapter, nullptr);
    Give("M4Screw", true);
    ASSERT_TRUE(Tap(kRoom + "Lever"));
    // With the stone set and the saw still up, throwing the saw comes before using the screw, even
    // though the screw is selected. If the seesaw went first, nothing would be left to throw the
    // saw.
    EXPECT_TRUE(Flag("HitM4Saw"));
    EXPECT_FALSE(Flag("ApartM4Seesaw"));
    EXPECT_EQ(Count("M4Screw"), 1);
    StepSeconds(1.3);
    // The prefab puts the saw at (-480, -270), so this position can only come from the chapter's
    // own movement. The 1.3 s cover the whole throw.
    EXPECT_EQ(chapter->m_SawTrans->anchoredPosition(), engine::Vector2(-280, -130));
    ASSERT_TRUE(Tap(kRoom + "Saw"));
    EXPECT_EQ(Count("M4Saw"), 1);
    // Now the screw takes the seesaw apart.
    Select("M4Screw");
    // The same lever, with the saw now down and the screw selected, gives the seesaw and uses up
    // the screw.
    ASSERT_TRUE(Tap(kRoom + "Lever"));
    EXPECT_TRUE(Flag("ApartM4Seesaw"));
    EXPECT_EQ(Count("M4Screw"), 0);
    EXPECT_EQ(Count("M4Seesaw"), 1);

    // The lever before the stone: nothing falls, and after a restart with the stone the saw falls.
    chapter = Restart({});
    chapter->Btn_HitSaw();
    // The flag must stay unsaved here: with it saved, a restart would treat the saw as thrown
    // though it never fell.
    EXPECT_FALSE(Flag("HitM4Saw"));
    GameDataManager::SaveOperationData("SetM4Stone");
    chapter = Recreate();
    chapter->Btn_HitSaw();
    EXPECT_TRUE(Flag("HitM4Saw"));
    StepSeconds(1.3);
    // HitM4Saw is saved but GetM4Saw is not, so the saw must come back on the ground and still
    // take a tap.
    chapter = Recreate();
    EXPECT_EQ(chapter->m_SawTrans->anchoredPosition(), engine::Vector2(-280, -130)) << "restored on the ground";
    ASSERT_TRUE(Tap(kRoom + "Saw"));
    EXPECT_TRUE(Flag("GetM4Saw"));
    UIRoot::Instance->get()->m_TopText->text.clear();
    // The stone is set, the saw taken and no screw in hand: the lever has nothing to do but give
    // its hint.
    chapter->Btn_HitSaw();
    EXPECT_EQ(Top(), Said("2054"));
}

// The thrown stone and the cut rope leave the scene when the saw falls, as a restart shows them;
// once the seesaw is apart the lever is gone for good, before and after a restart.
TEST_F(Mission4Test, TheStoneAndTheRopeGoWithTheSawAndTheLeverWithTheSeesaw) {
    Mission4* chapter = Restart({"SetM4Stone"});
    ASSERT_NE(chapter, nullptr);
    ASSERT_TRUE(Tap(kRoom + "Lever"));
    StepSeconds(1.3);
    // Counts an image as gone if it is null, disabled or fully transparent, so the test does not
    // depend on which way the chapter hides it.
    auto drawn = [](const engine::Ref<engine::Image>& image) { return image && image->enabled() && image->color.a > 0; };
    EXPECT_FALSE(drawn(chapter->m_StoneImage)) << "the stone is not left at the top edge";
    EXPECT_FALSE(drawn(chapter->m_SawFloating)) << "the rope went with the saw";

    chapter = Recreate();
    EXPECT_FALSE(drawn(chapter->m_StoneImage));
    EXPECT_FALSE(drawn(chapter->m_SawFloating));
    // The lever has to outlive the saw, because the screw is used on it later.
    EXPECT_TRUE(chapter->m_HitSawTrigger->raycastTarget) << "the lever still takes the screw";

    // The flags of the whole chain at once, so the chapter restores the end state without having
    // played the steps.
    chapter = Restart({"SetM4Stone", "HitM4Saw", "GetM4Saw", "ApartM4Seesaw"});
    ASSERT_NE(chapter, nullptr);
    EXPECT_FALSE(drawn(chapter->m_StoneImage)) << "restored without the stone";
    EXPECT_FALSE(drawn(chapter->m_SawFloating));
    EXPECT_FALSE(drawn(chapter->m_HitSawTrigger)) << "restored without the lever";
    EXPECT_FALSE(chapter->m_HitSawTrigger->raycastTarget) << "and the lever takes no taps";
}

// The fairy and her rainbow stay after the key was taken; the key takes taps only after 0.75 s.
TEST_F(Mission4Test, FairyStaysAndKeyWaits) {
    Mission4* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    // Emptied first, so that the full rainbow checked below is the work of SetM4Apple and not the
    // prefab's starting state.
    chapter->m_RainbowImage->fillAmount = 0;
    GameDataManager::SaveOperationData("SetM4Apple");
    chapter->SetM4Apple();
    StepSeconds(0.5);
    // At 0.5 s the key must still refuse taps; the next check comes at 1.1 s, on the other side of
    // the 0.75 s.
    EXPECT_FALSE(chapter->m_KeyImage->raycastTarget);
    StepSeconds(0.6);
    EXPECT_TRUE(chapter->m_KeyImage->raycastTarget);
    EXPECT_FLOAT_EQ(chapter->m_RainbowImage->fillAmount, 1);
    // The order matters: the key's flag stays saved once set, so the run without it has to come
    // first.
    for (bool keyTaken : {false, true}) {
        SCOPED_TRACE(keyTaken);
        if (keyTaken) GameDataManager::SaveOperationData("GetM4Key");
        chapter = Recreate();
        EXPECT_FLOAT_EQ(chapter->m_FairyImage->color.a, 1);
        EXPECT_FLOAT_EQ(chapter->m_RainbowImage->fillAmount, 1);
        EXPECT_FLOAT_EQ(chapter->m_KeyImage->color.a, keyTaken ? 0 : 1);
        EXPECT_EQ(chapter->m_KeyImage->raycastTarget, !keyTaken);
    }
}

// The car is parked and the cobweb gone, in play and after a restart; the balloon's exit opens
// with both of its flags, in either order.
TEST_F(Mission4Test, CarAndBalloonExit) {
    Mission4* chapter = Open();
    ASSERT_NE(chapter, nullptr);
    chapter->RemoveM4CarBrake();
    StepSeconds(1.2);
    // Moved from the prefab's x of -300 at the same height, and shrunk to 0.6.
    EXPECT_EQ(chapter->m_CarTrans->anchoredPosition(), engine::Vector2(16, 79));
    EXPECT_FLOAT_EQ(chapter->m_CarTrans->localScale().x, 0.6f);
    // The cobweb fades after the car has arrived, about 2.2 s from the start in all.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(chapter->m_CobNetImage->color.a, 0);
    // The action above was called without its flag; the flag is what the restart reads.
    GameDataManager::SaveOperationData("RemoveM4CarBrake");
    chapter = Recreate();
    EXPECT_EQ(chapter->m_CarTrans->anchoredPosition(), engine::Vector2(16, 79));
    // In play the cobweb fades to alpha 0, after a restart it is switched off, so here enabled is
    // checked and not the alpha.
    EXPECT_FALSE(chapter->m_CobNetImage->enabled());

    for (bool fireFirst : {true, false}) {
        SCOPED_TRACE(fireFirst);
        chapter = Restart({});
        const char* names[2] = {fireFirst ? "FireM4Balloon" : "OpenM4Balloon", fireFirst ? "OpenM4Balloon" : "FireM4Balloon"};
        GameDataManager::SaveOperationData(names[0]);
        // Runs the chapter's method of that name after its flag was saved. The method checks for
        // both flags, so the first of the two must leave the exit closed.
        MissionBase::CallAction(chapter, names[0]);
        EXPECT_FALSE(chapter->m_NextTrigger->raycastTarget);
        GameDataManager::SaveOperationData(names[1]);
        MissionBase::CallAction(chapter, names[1]);
        EXPECT_TRUE(chapter->m_NextTrigger->raycastTarget);
        chapter = Recreate();
        EXPECT_TRUE(chapter->m_NextTrigger->raycastTarget);
        EXPECT_FLOAT_EQ(chapter->m_NextCursor->color.a, 1);
    }
}

// The way out plays the balloon's cut-scene once, however often it is tapped, and its event
// opens the fourth chapter.
TEST_F(Mission4Test, ExitPlaysTheCutSceneOnceAndLeadsOn) {
    Mission4* chapter = Restart({"FireM4Balloon", "OpenM4Balloon"});
    ASSERT_NE(chapter, nullptr);
    chapter->Btn_Next();
    // A second call before a frame has passed; the single child counted below shows that it did
    // not start another scene.
    chapter->Btn_Next();
    Step(1);
    auto* anim = Window<>(WindowName::Window_Anim);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->gameObject()->childCount(), 1u);
    EXPECT_FALSE(IsOpen(WindowName::Window_Common)) << "the HUD hides during the cut-scene";
    // The tap fires the scene's event, and the 3 s cover the change to the next chapter.
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Anim/Anim2"));
    StepSeconds(3);
    EXPECT_EQ(anim->gameObject()->childCount(), 0u);
    // This chapter is index 2 and named Mission3, so the next one is index 3 and its file is
    // Mission4.
    EXPECT_EQ(testing_support::OpenMissionIndex(), 3);
    EXPECT_EQ(*GameDataManager::m_MissionFileName, "Mission4");
}

}  // namespace
