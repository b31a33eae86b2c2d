/*
 * Checks how the hint and skip tables and the saved hint purchases are read: which hint a chapter
 * offers, when a condition is met, what bad input leaves behind, and which price or language
 * column is used. The fixture loads a small hint table into the shared TipManager before each
 * test; the tests then change flags, purchases, language or price mode and ask again. Purchases
 * are saved in the GameTips file, so calling ReadGameTips again plays the part of a restart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/Resources.h"
#include "foundation/core/BuildSetting.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/SkipManager.h"
#include "game/flow/TipManager.h"
#include "tests/game/GameWorld.h"

namespace {

using testing_support::KestrelWorld;

// A chapter with three hints; "2_9" belongs to another chapter.
const std::string kTable = R"({"tipConfig":[
    {"ID":"1_1","PicName":"P","UseGold":2,"UseGold_Free":1,"Condition":"a"},
    {"ID":"1_2","PicName":"P","UseGold":5,"UseGold_Free":1,"Condition":"b,c","Extra":"ignored"},
    {"ID":"2_9","UseGold":4,"UseGold_Free":1,"Condition":""},
    {"ID":"1_3","PicName":"P","UseGold":7,"UseGold_Free":3,"Condition":""}]})";

class HintTables : public KestrelWorld {
protected:
    void SetUp() override {
        KestrelWorld::SetUp();
        GameDataManager::GetMissionDatas(0);
        tips = TipManager::Get();
        ASSERT_NE(tips, nullptr);
        tips->ReadTipConfig(&kTable);
        tips->ReadGameTips();
    }
    // The override is put in place before the reset, so the next price asked for follows the new
    // mode.
    void FreeMode(bool free) {
        engine::Resources::SetOverride("BuildSet", free ? R"({"priceMode":"free"})" : R"({"priceMode":"normal"})");
        Kestrel::Core::BuildSetting::ResetForTests();
    }
    std::string GameTipsFile() { return engine::ReadFile(dataDir() + "/GameTips").value_or(""); }
    // A null hint reads as "none", which is no ID in the table, so the tests can compare results
    // without checking for null first.
    static std::string Id(const TipsInfo* info) { return info ? info->ID : "none"; }
    TipManager* tips = nullptr;
};

// The chapter is the number before the underscore, or the whole text when there is none ("3" gives
// 3). Text that does not start with a number gives 0.
TEST_F(HintTables, ChapterOfAnId) {
    const std::vector<std::pair<std::string, int>> cases{{"2_3", 2}, {"x_1", 0}, {"10_1", 10}, {"3", 3}, {"", 0}, {"_1", 0}};
    for (const auto& [id, chapter] : cases) EXPECT_EQ(TipManager::MissionOf(id), chapter) << id;
}

// An empty entry counts as a flag that is not set, so "a,,b" and "a," fail although a and b are
// set. "z" is saved with the value "0", which does not count as set either.
TEST_F(HintTables, AConditionIsMetOnlyWhenEveryEntryIsASetFlag) {
    GameDataManager::SaveOperationData("a");
    GameDataManager::SaveOperationData("b");
    GameDataManager::SaveMissionData("z", "0");
    const std::vector<std::pair<std::string, bool>> cases{
        {"", false}, {"a", true}, {"a,b", true}, {"a,,b", false}, {"a,", false}, {"a,c", false}, {"z", false}};
    for (const auto& [condition, met] : cases) EXPECT_EQ(TipManager::IsConditionMet(condition), met) << condition;
}

TEST_F(HintTables, WhichHintIsOffered) {
    EXPECT_EQ(tips->GetNowMissionAllTipsInfo(1).size(), 3u);
    EXPECT_EQ(Id(tips->FirstToBuy(1)), "1_1");
    EXPECT_EQ(Id(tips->FirstOffered(1)), "1_1");

    tips->AddUnLockTip("1_1");
    EXPECT_EQ(Id(tips->FirstToBuy(1)), "1_2") << "bought hints are skipped";
    EXPECT_EQ(Id(tips->FirstOffered(1)), "1_1") << "bought or not";

    // With a, b and c set, the conditions of 1_1 ("a") and 1_2 ("b,c") are both met, so both hints
    // are used up. The empty condition of 1_3 is never met, so only a purchase ends its offer.
    GameDataManager::SaveOperationData("a");
    GameDataManager::SaveOperationData("b");
    GameDataManager::SaveOperationData("c");
    EXPECT_EQ(Id(tips->FirstToBuy(1)), "1_3") << "used-up hints are not offered";
    EXPECT_EQ(Id(tips->FirstOffered(1)), "1_3");
    tips->AddUnLockTip("1_3");
    EXPECT_EQ(Id(tips->FirstToBuy(1)), "none") << "an empty condition is offered until bought";
    EXPECT_EQ(Id(tips->FirstToBuy(3)), "none");
}

TEST_F(HintTables, PurchasesAreKeptSortedAcrossARestartAndGoneAfterDeletingEverything) {
    for (const char* id : {"1_2", "1_10", "2_1", "1_1"}) EXPECT_TRUE(TipManager::AddUnLock(id));
    EXPECT_EQ(GameTipsFile(), "\xEF\xBB\xBF{\"target\":[\"1_2\",\"1_10\",\"2_1\",\"1_1\"]}");

    // The expected message has to be announced before the call that logs it.
    ExpectError("=====当前提示已经购买过了:1_10======");
    EXPECT_TRUE(TipManager::AddUnLock("1_10")) << "a repeat still answers true";
    EXPECT_EQ(GameTipsFile(), "\xEF\xBB\xBF{\"target\":[\"1_2\",\"1_10\",\"2_1\",\"1_1\"]}") << "and writes nothing";

    // The file keeps the order of purchase and reading sorts it. "1_10" comes before "1_2" because
    // the texts are compared character by character and '1' is less than '2'.
    tips->ReadGameTips();
    EXPECT_EQ(tips->m_GameTips, (std::vector<std::string>{"1_1", "1_10", "1_2", "2_1"})) << "character order";
    EXPECT_EQ(tips->GetMissionAreadyBuyTips(1), (std::vector<std::string>{"1_1", "1_10", "1_2"}));
    EXPECT_TRUE(tips->IsUnLock("2_1"));

    TipManager::ClearData();
    EXPECT_TRUE(tips->m_GameTips.empty());
    tips->ReadGameTips();
    EXPECT_TRUE(tips->m_GameTips.empty()) << "deleted hints must not come back after a restart";
}

TEST_F(HintTables, DamagedFilesAndTablesGiveNoHints) {
    // One value of the wrong type rejects the whole table, and the good table loaded in SetUp does
    // not survive it.
    const std::string bad = "{\"tipConfig\":[{\"ID\":\"1_1\",\"UseGold\":\"two\"}]}";
    ExpectError("提示配置文件错误!");
    tips->ReadTipConfig(&bad);
    EXPECT_TRUE(tips->GetNowMissionAllTipsInfo(1).empty());
    EXPECT_EQ(tips->FirstToBuy(1), nullptr);

    ASSERT_TRUE(engine::WriteFileNow(dataDir() + "/GameTips", "\xEF\xBB\xBF{\"target\":"));
    ExpectError("GameTips");
    tips->ReadGameTips();
    EXPECT_TRUE(tips->m_GameTips.empty());

    const std::string words = "[1,2]";
    ExpectError("提示多语言配置文件错误!");
    tips->ReadTipsword(&words);
    EXPECT_EQ(tips->GetTipWord("1_1"), "");
}

TEST_F(HintTables, HintTextsUseThreeLanguageColumns) {
    const std::string words = R"({"tipsword":[{"ID":"1_1","TextCN":"cn","TextEN":"en","TextJP":"jp"}]})";
    tips->ReadTipsword(&words);
    // Only language 1 reads TextCN and only 6 reads TextJP; the others listed fall back to TextEN.
    // The column is chosen when the text is asked for, so the table need not be read again after a
    // language change.
    const std::vector<std::pair<int, std::string>> cases{{1, "cn"}, {2, "en"}, {3, "en"}, {5, "en"}, {6, "jp"}, {7, "en"}};
    for (const auto& [language, text] : cases) {
        GameDataManager::SetLanguage(language);
        EXPECT_EQ(tips->GetTipWord("1_1"), text) << language;
    }
    EXPECT_EQ(tips->GetTipWord("9_9"), "");
}

TEST_F(HintTables, PriceModePicksTheColumn) {
    const std::string skips = R"({"skipConfig":[{"ID":"s","UseGold":3,"UseGold_Free":1},{"ID":"s","UseGold":9,"UseGold_Free":9}]})";
    SkipManager* skip = SkipManager::Get();
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(SkipManager::GetSkipGold("s"), -1) << "no table";
    skip->ReadTable(skips);
    // Free mode must come last: the check after the loop expects 1, the free price of the first
    // "s" row, still held after the bad table.
    for (bool free : {false, true}) {
        FreeMode(free);
        EXPECT_EQ(tips->GetTipInfoByID("1_3")->Gold(), free ? 3 : 7);
        EXPECT_EQ(SkipManager::GetSkipGold("s"), free ? 1 : 3) << "the first row";
        EXPECT_EQ(SkipManager::GetSkipGold("missing"), -1);
    }
    ExpectError("跳过配置文件错误!");
    skip->ReadTable("{\"skipConfig\":");
    EXPECT_EQ(SkipManager::GetSkipGold("s"), 1) << "a bad table keeps the one held";
}

}  // namespace
