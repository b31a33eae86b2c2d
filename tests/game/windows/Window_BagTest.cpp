/*
 * Runs the item bar inside a started game and checks its slots, selection, big picture, combining,
 * fly-ins and saving. A test begins with the bag window open on the first chapter, a small set of
 * item rows, one combine rule and one split rule. Items enter through Give, taps are played as
 * pointer input on a slot or on the big picture, and time passes when a test steps frames. Results
 * are read back from the window's own fields and from the saved bag file, so the two have to
 * agree. Tables cover the variants, single tests the longer sequences.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/input/Input.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LanguageManager.h"
#include "game/windows/Window_Bag.h"
#include "tests/game/GameWorld.h"
#include "tests/game/TestItems.h"
#include "tests/game/missions/MissionWorld.h"
#include "tests/game/windows/BagView.h"
#include "tests/support/CasePrinter.h"

namespace {

using testing_support::operator<<;

using testing_support::GameWorld;
using testing_support::ShownItems;

// Ends in a slash so that a test can append the path of a child, such as BigView/BigIcon.
const char* const kBag = "UIRoot/WindowDown/Window_Bag/";

// Item rows for these tests, over pictures the bundles hold. Each big picture is distinct so the
// big view's picture tells which item it shows.
const char* const kRows = R"({"Infos":[)"
                          R"({"Texts":["Rope","BagSlot","0",""]},)"
                          R"({"Texts":["Box","BagSlot","1",""]},)"
                          R"({"Texts":["Map","BagSlot","2","Boy"]},)"
                          R"({"Texts":["Hook","BagSlot","3","BagBigBg"]},)"
                          R"({"Texts":["Pole","BagSlot","3","BagBar"]},)"
                          R"({"Texts":["Stick","BagSlot","3","BagClose"]},)"
                          R"({"Texts":["Bundle","BagSlot","4","Girl"]},)"
                          R"({"Texts":["Sack","BagSlot","4","Girl"]},)"
                          R"({"Texts":["Grapple","BagSelect","0",""]},)"
                          R"({"Texts":["Twig","BagSelect","0",""]},)"
                          R"({"Texts":["Leaf","BagSelect","0",""]}]})";

// Both parts are used up unless a flag says otherwise, and the flags belong to the rule's parts,
// not to the order of the taps. Rule("Pole", "Hook", {"Grapple"}, true, false) uses up the Pole
// and keeps the Hook, even when the Hook was tapped first.
CSInfo Rule(std::string part1, std::string part2, std::vector<std::string> results, bool destroy1 = true,
            bool destroy2 = true) {
    CSInfo rule;
    rule.m_Part1Name = std::move(part1);
    rule.m_Part2Name = std::move(part2);
    rule.m_Destroy1 = destroy1;
    rule.m_Destroy2 = destroy2;
    rule.m_CombiName = std::move(results);
    return rule;
}

// Fixture for the plain tests and the tables alike. It borrows the window and the sound recorder
// and deletes neither. The helpers reach into the window's fields directly, so renaming one of
// those fields breaks them here first.
class BagTest : public GameWorld {
protected:
    // The order matters: the game has to run before rows and texts are fed in, and the chat flag
    // has to be on disk before the chapter starts and reads it. A failed ASSERT here ends SetUp
    // and gtest then skips the test body, so tests use the two pointers without checking them.
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_TRUE(StartGame());
        testing_support::ReadItemRows(kRows);
        AddItemTexts();
        // The close-up of the item "Box".
        testing_support::AddTestPrefabs({{"Box.tmpl.json", R"({"format": 1, "root": {"name": "Box", "active": false,
            "rect": {"size": [400, 300]}, "components": [{"type": "BagPopBase"}, {"type": "Image"}]}})"}});
        // The chapter's opening chat, already seen, would cover the bar.
        WriteDataFile("Mission1", SettingText(R"({"keys":["WatchChat1"],"values":["1"]})"));
        // Chapters are counted from zero here but from one in the file names: chapter 0 goes with
        // Mission1 and Mission1Bag, chapter 1 with Mission2Bag.
        GameManager::Instance()->StartMission(0);
        bag = Window<Window_Bag>(WindowName::Window_Bag);
        ASSERT_NE(bag, nullptr);
        // The lists are replaced whole, so Hook with Pole is the one pair that combines and Bundle
        // the one item that splits. The Bundle's rule has its first destroy flag off, which lets
        // the combine table show that a split uses the item up all the same.
        bag->m_CombiInfos = {Rule("Hook", "Pole", {"Grapple"})};
        bag->m_SplitInfos = {Rule("Bundle", "", {"Twig", "Leaf"}, false)};
        recorder = engine::Audio::Recorder();
        ASSERT_NE(recorder, nullptr);
        Step(2);
    }

    // Each item's description text (its name is its text id), beside the game's own texts.
    static void AddItemTexts() {
        // The names come out of kRows itself, so a row added there gets its text without a second
        // list to maintain.
        std::vector<std::string> names;
        const auto rows = nlohmann::json::parse(kRows);
        for (const auto& row : rows["Infos"]) names.push_back(row["Texts"][0]);
        // Needs the namespace in front: the bare name would find this member, which takes no
        // arguments.
        testing_support::AddItemTexts(names);
    }
    // Plain items "I0" to "I8".
    static void AddNumberedRows() {
        std::string rows = R"({"Infos":[)";
        // Rows after the first get a leading comma, which keeps the array valid JSON. For i = 1
        // the piece added is ,{"Texts":["I1","BagSlot","0",""]}.
        for (int i = 0; i < 9; ++i) rows += std::string(i ? "," : "") + R"({"Texts":["I)" + std::to_string(i) + R"(","BagSlot","0",""]})";
        testing_support::ReadItemRows(rows + "]}");
    }
    // Returns the slot that took the item, or null when the name has no row. Passing floating as
    // true asks for the fly-in, where the icon stays hidden until the flying image lands.
    BagItem* Give(const std::string& name, bool floating = false, bool save = true) {
        return bag->GetItem(GameDataManager::GetItemInfo(name), floating, save);
    }
    // Starts from null, so a lookup that finds nothing and leaves the variable alone reads as null
    // to the caller.
    BagItem* Slot(const std::string& name) {
        BagItem* slot = nullptr;
        bag->GetItem(name, slot);
        return slot;
    }
    // A finger on the slot, through the real input path.
    void TapSlot(const std::string& name) {
        // An ASSERT in a helper leaves the helper alone: a missing slot marks the test as failed
        // and skips the tap, but the calling test carries on with its next line.
        BagItem* slot = Slot(name);
        ASSERT_NE(slot, nullptr) << name;
        // The point is worked out at the moment of the tap, so it follows the bar's present scroll
        // position.
        TapAt(slot->m_Trigger->rectTransform()->ScreenRect().center());
    }
    // Slots that are no longer needed are hidden and stay in the list, so the list's size can be
    // larger than this count. Entries whose slot is gone are passed over.
    size_t ActiveSlots() const {
        return static_cast<size_t>(std::count_if(bag->m_ItemList.begin(), bag->m_ItemList.end(),
                                                 [](const auto& s) { return s && s->gameObject()->activeSelf(); }));
    }
    // How far the bar has scrolled. It rests at 0 with six slots and at one spacing more for each
    // slot beyond them: nine slots give (9 - 6) * 90 = 270.
    float ContentY() const { return engine::RectTransform::Of(bag->m_VerticalTrans->gameObject())->anchoredPosition().y; }
    std::string BagFile() const { return DataFile("Mission1Bag"); }
    // The saved file opens with the three bytes of the UTF-8 byte order mark, and the comparison
    // is exact to the byte. The names have to arrive quoted and separated by commas. The last hex
    // escape ends at the brace because a brace is no hex digit; a digit or a letter from a to f
    // there would be read as part of it.
    static std::string BagText(const std::string& names) { return "\xEF\xBB\xBF{\"target\":[" + names + "]}"; }
    // Tells three states apart. A selection that points at a slot without an item gets a text of
    // its own, so it can't pass for no selection when a test expects an empty string.
    std::string Selected() const {
        if (!bag->m_SelectedItem) return "";
        return bag->m_SelectedItem->m_Info ? bag->m_SelectedItem->m_Info->m_ItemName : "(an emptied slot)";
    }
    std::string LastSelect() const { return bag->m_LastItemSelect ? bag->m_LastItemSelect->m_Info->m_ItemName : ""; }
    // The name of the picture in the big view, "" when the view is hidden.
    std::string BigPicture() const {
        // A view that is open without a picture answers "(none)", so it is not mistaken for a
        // hidden one.
        if (!bag->IsBigShown()) return "";
        return bag->m_CSIcon->sprite ? bag->m_CSIcon->sprite->name : "(none)";
    }
    size_t Plays(const std::string& clip) const {
        // Held in a local so that begin and end belong to the same list, even if the call hands
        // out a new one each time.
        auto played = recorder->played();
        return static_cast<size_t>(std::count(played.begin(), played.end(), clip));
    }

    Window_Bag* bag = nullptr;
    engine::SilentAudio* recorder = nullptr;
};

// The baseline for the numbers further down: six slots are the minimum, and the spacing of 90 is
// the unit of the scroll positions in the fill table.
TEST_F(BagTest, TheBarStartsWithSixEmptySlotsOneSpacingApart) {
    EXPECT_EQ(bag->m_ItemList.size(), 6u);
    EXPECT_EQ(ActiveSlots(), 6u);
    EXPECT_EQ(bag->m_ItemSpacing, 90);
    EXPECT_TRUE(ShownItems(bag).empty());
    EXPECT_FALSE(bag->IsBigShown());
}

struct FillCase {
    const char* name;
    int adds;                         // items "I0".. given in order
    std::vector<std::string> deletes;
    size_t slots;                     // active slots afterwards
    float contentY;
    std::vector<std::string> shown;
};
void CaseDetail(const FillCase& c, std::ostream& os) { os << c.adds << " added, " << c.slots << " slots"; }

// Adding the parameter interface to the fixture gives TEST_P its cases while the plain tests go on
// using BagTest without any.
class BagFillTable : public BagTest, public ::testing::WithParamInterface<FillCase> {};

// Slots grow past six and scroll to the newest; removal shrinks the bar back but never below six.
TEST_P(BagFillTable, SlotsScrollAndSave) {
    const FillCase& c = GetParam();
    AddNumberedRows();
    for (int i = 0; i < c.adds; ++i) Give("I" + std::to_string(i));
    // The deletes follow the gives with no frame in between, so a removal can arrive while the bar
    // is still on its way to the newest slot. The wait after them lets it come to rest before the
    // position is read.
    for (const auto& name : c.deletes) bag->DeleteItem(name);
    StepSeconds(0.3);

    EXPECT_EQ(ActiveSlots(), c.slots);
    EXPECT_FLOAT_EQ(ContentY(), c.contentY);
    EXPECT_EQ(ShownItems(bag), c.shown);
    std::string names;
    // Builds the array's inside: the first name gets a quote, later ones a comma and a quote. I0
    // and I1 become "I0","I1", which BagText then wraps.
    for (const auto& n : c.shown) names += (names.empty() ? "\"" : ",\"") + n + "\"";
    EXPECT_EQ(BagFile(), BagText(names));
    // Once the scroll is over the bar has to be in elastic mode, or dragging it would feel
    // different after an item came in.
    EXPECT_EQ(bag->m_ScroolRect->movementType, engine::ScrollRect::MovementType::Elastic);
}

// The position follows from the slots as (slots - 6) * 90. Eight items less I1 leave seven slots,
// so 90, and seven less I6 leave six, so 0. Case names become part of the test names, for which
// gtest accepts letters, digits and underscores and wants no repeats.
INSTANTIATE_TEST_SUITE_P(
    Cases, BagFillTable,
    ::testing::Values(FillCase{"Five", 5, {}, 6, 0, {"I0", "I1", "I2", "I3", "I4"}},
                      FillCase{"SixthRemovedLeavesAnEmptySlot", 6, {"I5"}, 6, 0, {"I0", "I1", "I2", "I3", "I4"}},
                      FillCase{"SeventhScrollsOneSpacing", 7, {}, 7, 90, {"I0", "I1", "I2", "I3", "I4", "I5", "I6"}},
                      FillCase{"SeventhRemovedScrollsBack", 7, {"I6"}, 6, 0, {"I0", "I1", "I2", "I3", "I4", "I5"}},
                      FillCase{"EightMinusOneKeepsOrder", 8, {"I1"}, 7, 90, {"I0", "I2", "I3", "I4", "I5", "I6", "I7"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BagTest, ANewItemTakesAVisibleEmptySlotBeforeAHiddenOne) {
    AddNumberedRows();
    for (int i = 0; i < 7; ++i) Give("I" + std::to_string(i));
    bag->DeleteItem("I6");  // its slot hides
    bag->DeleteItem("I0");  // five left: its slot stays, empty
    ASSERT_EQ(ActiveSlots(), 6u);
    // List index and place on the bar are different things: I7 goes into the object at index 0,
    // yet it is shown last, after I5. Code that needs the visible order must not take it from the
    // list.
    EXPECT_EQ(Give("I7"), bag->m_ItemList[0].get());
    EXPECT_EQ(ActiveSlots(), 6u);
    EXPECT_EQ(ShownItems(bag), (std::vector<std::string>{"I1", "I2", "I3", "I4", "I5", "I7"}));
    // All six visible slots are taken again, so the hidden seventh comes back and no new one is
    // made.
    EXPECT_EQ(Give("I8"), bag->m_ItemList[6].get());
    EXPECT_EQ(ActiveSlots(), 7u);
}

TEST_F(BagTest, DuplicatesAreHeldTwiceAndLeaveOneAtATime) {
    Give("Rope");
    Give("Map");
    Give("Rope");
    EXPECT_EQ(ShownItems(bag), (std::vector<std::string>{"Rope", "Map", "Rope"}));
    // The copy given first is the one that goes: Rope, Map, Rope becomes Map, Rope. Had the last
    // one gone, the order would be Rope, Map.
    bag->DeleteItem("Rope");
    EXPECT_EQ(ShownItems(bag), (std::vector<std::string>{"Map", "Rope"}));
    EXPECT_EQ(BagFile(), BagText(R"("Map","Rope")"));
    bag->DeleteItem("Shell");  // not held
    EXPECT_EQ(BagFile(), BagText(R"("Map","Rope")"));
    // A name without a row adds nothing and saves nothing.
    ExpectError("没有道具:Shell的信息");
    EXPECT_EQ(Give("Shell"), nullptr);
    EXPECT_EQ(bag->m_ItemCount, 2);
    EXPECT_EQ(BagFile(), BagText(R"("Map","Rope")"));
}

// The flag decides whether the selected item is used up. With true it leaves the bag and the saved
// file; with false the selection and its frame go and the item stays.
TEST_F(BagTest, UseItemTakesOnlyTheSelection) {
    Give("Rope");
    Give("Map");
    bag->UseItem(true);  // nothing selected
    EXPECT_EQ(ShownItems(bag).size(), 2u);

    TapSlot("Rope");
    EXPECT_TRUE(bag->IsSelect("Rope"));
    // A shortened name must not count as a match, so names are compared whole.
    EXPECT_FALSE(bag->IsSelect("Rop"));
    EXPECT_TRUE(Slot("Rope")->m_Select->enabled());
    bag->UseItem(false);
    EXPECT_EQ(bag->m_SelectedItem, nullptr);
    EXPECT_FALSE(Slot("Rope")->m_Select->enabled());
    EXPECT_TRUE(bag->HasItem("Rope"));

    TapSlot("Rope");
    bag->UseItem(true);
    EXPECT_FALSE(bag->HasItem("Rope"));
    EXPECT_EQ(bag->m_SelectedItem, nullptr);
    EXPECT_EQ(BagFile(), BagText(R"("Map")"));
}

// The window holds its selection by handle: a slot destroyed under it reads as no selection.
TEST_F(BagTest, ADestroyedSlotIsNoLongerTheSelection) {
    Give("Rope");
    TapSlot("Rope");
    ASSERT_TRUE(bag->IsSelect("Rope"));
    engine::GameObject::Destroy(Slot("Rope")->gameObject());
    Step();
    EXPECT_FALSE(bag->m_SelectedItem);
    EXPECT_FALSE(bag->IsSelect("Rope"));
    bag->UseItem(true);  // nothing to use, nothing to crash on
    EXPECT_FALSE(bag->m_LastItemSelect);
}

struct SelectCase {
    const char* name;
    std::vector<std::string> taps;
    std::string big;       // picture shown, "" when hidden
    std::string last;      // m_LastItemSelect
    std::string selected;
};
void CaseDetail(const SelectCase& c, std::ostream& os) {
    os << c.taps.size() << " taps, selected \"" << c.selected << "\"";
}

class BagSelectTable : public BagTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(BagSelectTable, TapsDriveTheSelectionAndTheBigView) {
    const SelectCase& c = GetParam();
    // A name can occur twice in the taps. It is given once, so the second tap lands on the same
    // slot and counts as tapping the selected item again.
    for (const auto& t : c.taps)
        if (!bag->HasItem(t)) Give(t);
    for (const auto& t : c.taps) TapSlot(t);
    EXPECT_EQ(BigPicture(), c.big);
    EXPECT_EQ(LastSelect(), c.last);
    EXPECT_EQ(Selected(), c.selected);
    for (const auto& slot : bag->m_ItemList) {
        // Runs over the hidden slots too. With nothing selected the comparison is false for each
        // slot, so all of them must be unlit and at normal size; otherwise exactly the selected
        // one has frame, outline and an icon scaled to 1.25.
        bool selected = slot.get() == bag->m_SelectedItem;
        EXPECT_EQ(slot->m_Select->enabled(), selected);
        EXPECT_EQ(slot->m_OutLine->enabled(), selected);
        EXPECT_FLOAT_EQ(slot->m_IconTrans->localScale().x, selected ? 1.25f : 1.f);
    }
}

// Hook and Pole have a rule, so the view stays on the Hook's picture and m_LastItemSelect stays
// Hook while the selection moves to Pole; a tap on the picture then has both parts. Hook and Stick
// have none, so Stick takes over view and first part alike. Bundle after Rope shows its picture
// but leaves m_LastItemSelect unset, unlike Bundle tapped first.
INSTANTIATE_TEST_SUITE_P(
    Cases, BagSelectTable,
    ::testing::Values(SelectCase{"NormalOnlySelects", {"Rope"}, "", "", "Rope"},
                      SelectCase{"TipShowsItsPicture", {"Map"}, "Boy", "", "Map"},
                      SelectCase{"CombiBecomesTheFirstPart", {"Hook"}, "BagBigBg", "Hook", "Hook"},
                      SelectCase{"SplitBecomesTheFirstPart", {"Bundle"}, "Girl", "Bundle", "Bundle"},
                      SelectCase{"PairKeepsShowingTheFirst", {"Hook", "Pole"}, "BagBigBg", "Hook", "Pole"},
                      SelectCase{"NonPairSwitchesTheView", {"Hook", "Stick"}, "BagClose", "Stick", "Stick"},
                      SelectCase{"NormalClosesTheView", {"Map", "Rope"}, "", "", "Rope"},
                      SelectCase{"SameAgainDeselectsAndCloses", {"Hook", "Hook"}, "", "", ""},
                      SelectCase{"CloseUpItemHidesTheView", {"Map", "Box"}, "", "", "Box"},
                      SelectCase{"CloseUpItemAgainDeselects", {"Box", "Box"}, "", "", ""},
                      SelectCase{"SplitAfterAnotherOpensItsPicture", {"Rope", "Bundle"}, "Girl", "", "Bundle"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DeleteCase {
    const char* name;
    std::vector<std::string> given;
    std::string tapped;
    std::string deleted;
    std::string selected;             // after the delete
    std::vector<std::string> shown;   // after an item is given and the selection is used up
};
void CaseDetail(const DeleteCase& c, std::ostream& os) { os << "delete \"" << c.deleted << "\", selected \"" << c.selected << "\""; }

class BagDeleteTable : public BagTest, public ::testing::WithParamInterface<DeleteCase> {};

// A deleted selection is gone for good: its emptied slot is not selected, nor is what fills it next.
TEST_P(BagDeleteTable, DeletingLeavesTheSelectionOnlyOnAnItemStillHeld) {
    const DeleteCase& c = GetParam();
    for (const auto& name : c.given) Give(name);
    TapSlot(c.tapped);
    ASSERT_TRUE(bag->IsSelect(c.tapped));
    bag->DeleteItem(c.deleted);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(bag->IsSelect(c.deleted), c.selected == c.deleted);
    // Box may move into the slot that was just emptied. If the window still held that slot as its
    // selection, Box would come up selected without a tap and be used up below.
    Give("Box");
    EXPECT_FALSE(bag->IsSelect("Box")) << "the slot it filled was the old selection";
    for (const auto& slot : bag->m_ItemList) {
        const bool selected = slot.get() == bag->m_SelectedItem;
        EXPECT_EQ(slot->m_Select->enabled(), selected);
        EXPECT_EQ(slot->m_OutLine->enabled(), selected);
    }
    // Uses up whatever is still selected, which shows in the final list whether the window's idea
    // of the selection was right.
    bag->UseItem(true);
    EXPECT_EQ(ShownItems(bag), c.shown);
    EXPECT_EQ(Selected(), "");
}

// In the first three cases the selected item itself goes, so the later UseItem finds nothing and
// Box stays. In AnotherOne Rope is still selected after Map goes, so Rope is used up and Box alone
// is left. In OneNotHeld the delete changes nothing, Map is used up, and Rope and Box remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, BagDeleteTable,
    ::testing::Values(DeleteCase{"TheSelectedOne", {"Rope", "Map"}, "Rope", "Rope", "", {"Map", "Box"}},
                      DeleteCase{"TheOnlyOne", {"Rope"}, "Rope", "Rope", "", {"Box"}},
                      DeleteCase{"TheLastOne", {"Map", "Rope"}, "Rope", "Rope", "", {"Map", "Box"}},
                      DeleteCase{"AnotherOne", {"Rope", "Map"}, "Rope", "Map", "Rope", {"Box"}},
                      DeleteCase{"OneNotHeld", {"Rope", "Map"}, "Map", "Stick", "Map", {"Rope", "Box"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BagTest, CloseBigButtonAndCloseUpClosingDeselect) {
    Give("Map");
    Give("Box");
    TapSlot("Map");
    ASSERT_TRUE(Tap(std::string(kBag) + "BigView/BtnCloseBig"));
    EXPECT_FALSE(bag->IsBigShown());
    EXPECT_EQ(bag->m_SelectedItem, nullptr);

    TapSlot("Box");
    // The name has to match the selected item. A close-up that reports its closing late must not
    // take away a selection made since.
    bag->CloseBagPop("Map");  // another item's close-up
    EXPECT_TRUE(bag->IsSelect("Box"));
    bag->CloseBagPop("Box");
    EXPECT_EQ(bag->m_SelectedItem, nullptr);
}

struct CombineCase {
    const char* name;
    // Empty keeps the rules from SetUp; otherwise these replace the combine list and leave the
    // split list alone.
    std::vector<CSInfo> combis;
    std::vector<std::string> taps;
    std::vector<std::string> shown;  // after the tap on the big picture
    std::string selected;
    std::string flag;  // saved "Get" flag, "" for none
};
void CaseDetail(const CombineCase& c, std::ostream& os) {
    os << c.taps.size() << " taps, selected \"" << c.selected << "\"";
}

class BagCombineTable : public BagTest, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(BagCombineTable, TheBigPictureCombinesOrSplits) {
    const CombineCase& c = GetParam();
    if (!c.combis.empty()) bag->m_CombiInfos = c.combis;
    // Tied to the case by its name, so renaming the case means changing this string as well.
    if (std::string(c.name) == "ResultWithoutARowAddsNothing") ExpectError("没有道具:Nothing的信息");
    for (const char* item : {"Rope", "Hook", "Pole", "Bundle"}) Give(item);
    for (const auto& t : c.taps) TapSlot(t);
    ASSERT_TRUE(Tap(std::string(kBag) + "BigView/BigIcon"));
    // Long enough for any fly-in to land before slots and file are compared.
    StepSeconds(0.6);

    EXPECT_EQ(ShownItems(bag), c.shown);
    std::string names;
    for (const auto& n : c.shown) names += (names.empty() ? "\"" : ",\"") + n + "\"";
    EXPECT_EQ(BagFile(), BagText(names));
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_FALSE(bag->IsBigShown());
    if (!c.flag.empty()) {
        EXPECT_TRUE(GameDataManager::GetOpreationData(c.flag));
    }
    // A result without a row must not leave a flag behind, or the game would count an item as
    // found that never reached the bag.
    EXPECT_FALSE(GameDataManager::m_MissionDic->Find("GetNothing"));
}

// Used parts go and results are added at the end, with the first result selected: the Bundle gives
// Twig and Leaf, and Twig is selected and has its flag checked. Both Keeps cases leave the Hook in
// the bag, once as the rule's first part and once as its second. In the last case Hook and Pole
// are used up although nothing comes of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, BagCombineTable,
    ::testing::Values(
        CombineCase{"PairUsesBoth", {}, {"Hook", "Pole"}, {"Rope", "Bundle", "Grapple"}, "Grapple", "GetGrapple"},
        CombineCase{"EitherOrderFindsTheRule", {}, {"Pole", "Hook"}, {"Rope", "Bundle", "Grapple"}, "Grapple", "GetGrapple"},
        CombineCase{"KeepsTheFirstPart", {Rule("Hook", "Pole", {"Grapple"}, false, true)}, {"Hook", "Pole"},
                    {"Rope", "Hook", "Bundle", "Grapple"}, "Grapple", "GetGrapple"},
        CombineCase{"KeepsTheSecondPart", {Rule("Pole", "Hook", {"Grapple"}, true, false)}, {"Hook", "Pole"},
                    {"Rope", "Hook", "Bundle", "Grapple"}, "Grapple", "GetGrapple"},
        CombineCase{"SplitIgnoresDestroy1", {}, {"Bundle"}, {"Rope", "Hook", "Pole", "Twig", "Leaf"}, "Twig", "GetTwig"},
        CombineCase{"ResultWithoutARowAddsNothing", {Rule("Hook", "Pole", {"Nothing"})}, {"Hook", "Pole"},
                    {"Rope", "Bundle"}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Sack has the same kind of row as Bundle but no split rule. The tap must cost nothing: item,
// selection and order stay as they were.
TEST_F(BagTest, WithoutARuleTheBigPictureOnlyWarns) {
    Give("Sack");
    Give("Map");
    TapSlot("Sack");
    ASSERT_TRUE(Tap(std::string(kBag) + "BigView/BigIcon"));
    EXPECT_TRUE(log().Contains("不存在组合／拆解道具：Sack", engine::LogLevel::Warning));
    EXPECT_EQ(ShownItems(bag), (std::vector<std::string>{"Sack", "Map"}));
    EXPECT_TRUE(bag->IsSelect("Sack"));
    // A clue's picture does nothing at all.
    TapSlot("Map");
    ASSERT_TRUE(Tap(std::string(kBag) + "BigView/BigIcon"));
    EXPECT_TRUE(bag->IsSelect("Map"));
    EXPECT_EQ(BagFile(), BagText(R"("Sack","Map")"));
}

TEST_F(BagTest, AGivenItemFliesInFromTheTapWithTheSound) {
    // Leaves a finished tap in the input, so there is a last pointer position when the item is
    // given.
    engine::Input::PushPointer(engine::PointerPhase::Down, {200, 300});
    engine::Input::PushPointer(engine::PointerPhase::Up, {200, 300});
    Step();
    BagItem* slot = Give("Rope", true);
    EXPECT_EQ(Plays("pickup"), 1u);
    EXPECT_FALSE(slot->m_Icon->enabled());
    Step(2);
    ASSERT_NE(slot->m_FloatingImage.get(), nullptr);
    // Kept as a raw pointer because the image is still looked at after landing. It is then hidden
    // and kept in the stack for the next flight.
    engine::Image* flying = slot->m_FloatingImage.get();
    EXPECT_EQ(flying->gameObject()->name(), "Floating");
    // The image crosses the screen above other things, so it must not catch taps meant for them.
    EXPECT_FALSE(flying->raycastTarget);
    EXPECT_FALSE(slot->m_Icon->enabled());
    StepSeconds(0.5);
    EXPECT_TRUE(slot->m_Icon->enabled());
    EXPECT_FALSE(flying->gameObject()->activeSelf());
    EXPECT_EQ(bag->m_FloatingImageStack.size(), 1u);
    EXPECT_EQ(BagFile(), BagText(R"("Rope")"));
}

// An item removed (or its slot reused) before it lands must not leave its icon behind.
TEST_F(BagTest, AFlyInThatLandsLateShowsNoStaleIcon) {
    // In the second pass two flights aim at one slot. Rope is removed in flight, Map starts
    // towards the same slot and is removed 0.2 s later, and the last 0.6 s carry past both
    // landings. Neither may turn the icon on.
    for (bool reuse : {false, true}) {
        SCOPED_TRACE(reuse ? "slot reused" : "slot emptied");
        bag->Clear();
        BagItem* slot = Give("Rope", true);
        Step(2);  // in flight
        bag->DeleteItem("Rope");
        if (reuse) {
            // The case depends on Map getting the same slot; in another one the two flights would
            // never meet.
            ASSERT_EQ(Give("Map", true), slot);
        }
        StepSeconds(0.2);
        if (reuse) bag->DeleteItem("Map");
        StepSeconds(0.6);
        EXPECT_FALSE(slot->m_Icon->enabled());
        EXPECT_EQ(slot->m_Info, nullptr);
        for (const auto& image : bag->m_FloatingImageStack) EXPECT_FALSE(image->gameObject()->activeSelf());
    }
    // Emptied before the flight even starts.
    BagItem* slot = Give("Rope", true);
    bag->DeleteItem("Rope");
    StepSeconds(0.6);
    EXPECT_FALSE(slot->m_Icon->enabled());
    EXPECT_EQ(slot->m_FloatingImage.get(), nullptr);
}

TEST_F(BagTest, RestartShowsTheSavedItemsAtOnceWithoutSounds) {
    *GameDataManager::m_BagData = {"Map", "Nothing", "Rope", "Map"};
    ExpectError("没有道具:Nothing的信息");
    // Forgets the sounds so far, so the count below covers the reset alone.
    recorder->ClearRecords();
    bag->ResetBagInfo();
    EXPECT_EQ(ShownItems(bag), (std::vector<std::string>{"Map", "Rope", "Map"}));
    for (const auto& name : {"Map", "Rope"}) EXPECT_TRUE(Slot(name)->m_Icon->enabled()) << name;
    EXPECT_EQ(Plays("pickup"), 0u);
    Step(3);
    EXPECT_TRUE(bag->m_FloatingImageStack.empty());
    // Restoring reads the list and doesn't rewrite it: the name without a row is left off the bar
    // but stays in the saved data.
    EXPECT_EQ(*GameDataManager::m_BagData, (std::vector<std::string>{"Map", "Nothing", "Rope", "Map"}));
}

// After a chapter with a long bar, the next chapter opens at the top with six slots.
TEST_F(BagTest, AnotherChapterOpensTheBarAtTheTop) {
    for (int i = 0; i < 9; ++i) Give(i % 2 ? "Rope" : "Map");
    StepSeconds(0.3);
    ASSERT_EQ(ActiveSlots(), 9u);
    ASSERT_FLOAT_EQ(ContentY(), 270);
    WriteDataFile("Mission2Bag", SettingText(R"({"target":["Hook","Pole"]})"));
    GameManager::Instance()->GoTo(1, true);
    StepSeconds(0.3);
    EXPECT_EQ(ShownItems(bag), (std::vector<std::string>{"Hook", "Pole"}));
    EXPECT_EQ(ActiveSlots(), 6u);
    EXPECT_FLOAT_EQ(ContentY(), 0);
    // The three slots beyond six are hidden, not destroyed, and can be used again.
    EXPECT_EQ(bag->m_ItemList.size(), 9u);
    // The top slot is really there to tap.
    TapSlot("Hook");
    EXPECT_TRUE(bag->IsSelect("Hook"));
}

}  // namespace
