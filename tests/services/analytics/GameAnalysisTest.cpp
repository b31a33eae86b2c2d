/*
 * Sends analytics calls through the three facades GameAnalysis, AnalyticsGA and CosAnalytics and
 * reads back what reached the AnalyticsSdk singleton. A value-parameterised table covers the calls
 * that end in a single event or in none. Separate tests then cover page calls, the two levels kept
 * in PlayerPrefs, services registered beside the SDK, and the file that holds one JSON object per
 * line. The fixture has to call Init before anything is sent, and the last test leaves Init out
 * and expects the events to be dropped.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/analytics/AnalyticsGA.h"
#include "services/analytics/CosAnalytics.h"
#include "services/analytics/GameAnalysis.h"
#include "tests/foundation/KestrelWorld.h"

namespace {

using Json = nlohmann::ordered_json;
using platform::AnalyticsSdk;

class AnalyticsEvents : public testing_support::KestrelWorld {
protected:
    void SetUp() override {
        KestrelWorld::SetUp();
        AnalyticsSdk::Get().Init("app", "C_GooglePlay", "");
    }
    // Returns the list by value, so a test holds a snapshot and has to ask again after sending
    // more.
    static std::vector<AnalyticsSdk::Event> events() { return AnalyticsSdk::Get().events(); }
};

struct EventCase {
    const char* call;
    // Held as a function so that the call runs inside the test body, after SetUp has started the
    // SDK, and not while the table is being built.
    std::function<void()> send;
    const char* id;          // nullptr: no event
    // Parsed only when id is set, which is why the rows without an event can hold an empty string
    // that is not valid JSON.
    const char* parameters;  // JSON text
};

// GoogleTest finds this by argument-dependent lookup and prints the label in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.call; }

class GameEventTable : public AnalyticsEvents, public ::testing::WithParamInterface<EventCase> {};

TEST_P(GameEventTable, SendsItsEventIdWithItsParameters) {
    const EventCase& c = GetParam();
    c.send();
    auto sent = events();
    // Rows without an event return here, before Json::parse would throw on their empty text. The
    // streamed front() is evaluated only when the check fails, and then the list has an element.
    if (!c.id) {
        EXPECT_TRUE(sent.empty()) << sent.front().id;
        return;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, "event");
    EXPECT_EQ(sent[0].id, c.id);
    EXPECT_EQ(sent[0].parameters, Json::parse(c.parameters));
}

// Lives at namespace scope because the VerifyError row passes its address from a lambda that runs
// long after the table was built.
const Json kVerifyDic = {{"猜想ID", 7}, {"答案", "错"}};

// Numbers can end up in the key or in the value: ClickMoreGame(12) gives the key "下载页12" with
// value 1, while StartCloseCase(305) gives the value 305. SignInGet picks its text by the first
// argument, 0 to 2, and sends nothing for 5 or -1; its second argument does not show in the event.
// Empty strings and a null dictionary must also send nothing.
INSTANTIATE_TEST_SUITE_P(
    Operations, GameEventTable,
    ::testing::Values(
        EventCase{"VideoGetGold", [] { GameAnalysis::VideoGetGold(); }, "看视频得金币", R"({"看视频得提示":1})"},
        EventCase{"AppraiseGetGold", [] { GameAnalysis::AppraiseGetGold(); }, "评价送金币", R"({"评价送金币":1})"},
        EventCase{"FirstFreeGold", [] { GameAnalysis::FirstFreeGold(); }, "新玩家送金币", R"({"新玩家送金币":1})"},
        EventCase{"ClickMoreGame", [] { GameAnalysis::ClickMoreGame(12); }, "点击更多游戏去了下载页", R"({"下载页12":1})"},
        EventCase{"OpenMoreGame", [] { GameAnalysis::OpenMoreGame(); }, "打开了更多游戏", R"({"打开了更多游戏":1})"},
        EventCase{"NetWorkError", [] { GameAnalysis::NetWorkError(); }, "网络异常", R"({"网络异常":1})"},
        EventCase{"ConnectError", [] { GameAnalysis::ConnectError(); }, "连接服务器失败", R"({"连接服务器失败":1})"},
        EventCase{"ConnectOK", [] { GameAnalysis::ConnectOK(); }, "获取服务器时间正常", R"({"获取服务器时间正常":1})"},
        EventCase{"StartCloseCase", [] { GameAnalysis::StartCloseCase(305); }, "开始结案", R"({"开始结案关卡ID":305})"},
        EventCase{"CloseCaseFilad", [] { GameAnalysis::CloseCaseFilad(9); }, "结案失败", R"({"结案流程FlowID":9})"},
        EventCase{"StartVerify", [] { GameAnalysis::StartVerify(41); }, "开始验证猜想", R"({"猜想ID":41})"},
        EventCase{"VerifyError", [] { GameAnalysis::VerifyError(&kVerifyDic); }, "猜想验证错误",
                  R"({"猜想ID":7,"答案":"错"})"},
        EventCase{"VerifyError none", [] { GameAnalysis::VerifyError(nullptr); }, nullptr, ""},
        EventCase{"SignInGet 0", [] { GameAnalysis::SignInGet(0, 3); }, "第一天签到获得提示", R"({"第一天签到获得提示":1})"},
        EventCase{"SignInGet 1", [] { GameAnalysis::SignInGet(1, 3); }, "第二天签到获得金币", R"({"第二天签到获得金币":1})"},
        EventCase{"SignInGet 2", [] { GameAnalysis::SignInGet(2, 3); }, "第三天签到获得体力", R"({"第三天签到获得体力":1})"},
        EventCase{"SignInGet 5", [] { GameAnalysis::SignInGet(5, 1); }, nullptr, ""},
        EventCase{"SignInGet -1", [] { GameAnalysis::SignInGet(-1, 1); }, nullptr, ""},
        EventCase{"OnPurchase", [] { GameAnalysis::OnPurchase("购买提示:3", 1, 5); }, nullptr, ""},
        EventCase{"SetUserLevel", [] { GameAnalysis::SetUserLevel(4); }, nullptr, ""},
        EventCase{"CosExc", [] { CosAnalytics::CosExc("CosGetData", "timeout"); }, "cos_exc",
                  R"({"CosGetData":"timeout"})"},
        EventCase{"SkipGame", [] { AnalyticsGA::SkipGame("lock7"); }, "看广告", R"({"跳过小游戏":"lock7"})"},
        EventCase{"SkipGame empty", [] { AnalyticsGA::SkipGame(""); }, nullptr, ""},
        EventCase{"BuyTip", [] { AnalyticsGA::BuyTip("tip2"); }, "看广告", R"({"购买提示":"tip2"})"},
        EventCase{"BuyTip empty", [] { AnalyticsGA::BuyTip(""); }, nullptr, ""},
        EventCase{"OnEventReward", [] { AnalyticsGA::OnEventReward("gold"); }, "广告统计", R"({"激励广告":"gold"})"},
        EventCase{"OnEventReward empty", [] { AnalyticsGA::OnEventReward(""); }, nullptr, ""},
        EventCase{"ChapterCompleted", [] { AnalyticsGA::ChapterCompleted("3"); }, "Chapter3_Completed", "{}"},
        EventCase{"ChapterCompleted empty", [] { AnalyticsGA::ChapterCompleted(""); }, nullptr, ""},
        EventCase{"OnBegin", [] { AnalyticsGA::OnBegin("m2"); }, "任务开始_m2", "{}"},
        EventCase{"OnCompleted", [] { AnalyticsGA::OnCompleted("m2"); }, "任务完成_m2", "{}"},
        EventCase{"OnFailed", [] { AnalyticsGA::OnFailed("m2"); }, "任务失败_m2", "{}"},
        EventCase{"Event", [] { AnalyticsGA::Event("开箱", "第一次"); }, "开箱", R"({"触发条件":"第一次"})"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, and each
        // name must be unique. "SignInGet -1" becomes "SignInGet_Minus1" and "SignInGet 1" becomes
        // "SignInGet_1". A new row therefore needs a label that stays distinct after this
        // replacement.
        std::string name;
        // The cast to unsigned char below is needed because isalnum is undefined for negative
        // values, which a plain char can hold for non-ASCII bytes.
        for (const char* c = info.param.call; *c; ++c)
            name += *c == '-' ? "Minus" : isalnum(static_cast<unsigned char>(*c)) ? std::string(1, *c) : "_";
        return name;
    });

// The size check also shows that a page call does not send an ordinary event next to its own kind.
TEST_F(AnalyticsEvents, PagesGoToThePageCalls) {
    AnalyticsGA::OnPageBegin("Store");
    AnalyticsGA::OnPageEnd("Store");
    auto sent = events();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, "pageBegin");
    EXPECT_EQ(sent[1].kind, "pageEnd");
    EXPECT_EQ(sent[1].id, "Store");
}

// A levels table: each row is a call and the stored level after it, starting on a fresh install.
struct LevelStep {
    int level;
    int stored;
};

TEST_F(AnalyticsEvents, UserLevelOnlyGrowsAndSendsNothing) {
    // Only 3 and 6 raise the stored value. The lower 2, the equal 3 and the negative -1 leave it
    // as it was.
    const std::vector<LevelStep> steps = {{0, 0}, {3, 3}, {2, 3}, {3, 3}, {6, 6}, {-1, 6}};
    engine::PlayerPrefs::SetInt("probe", 1);  // the store exists either way
    GameAnalysis::SetUserLevel(0);
    // HasKey is asked because GetInt with default 0 could not tell a missing key from a stored 0.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("UserLevel")) << "level 0 on a fresh install stores nothing";
    for (const auto& s : steps) {
        GameAnalysis::SetUserLevel(s.level);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("UserLevel", 0), s.stored) << "after " << s.level;
    }
    engine::PlayerPrefs::Reload();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserLevel", 0), 6) << "the level is saved";
    EXPECT_TRUE(events().empty());
}

TEST_F(AnalyticsEvents, ReportedLevelOnlyGrowsEqualAndLowerAreRefused) {
    // Levels 2 and 5 are reported. The repeated 2, the 1 and the 4 are refused, which gives the
    // three refusals counted below; an equal level is refused too, although the log text speaks of
    // a smaller one.
    const std::vector<LevelStep> steps = {{2, 2}, {2, 2}, {1, 2}, {5, 5}, {4, 5}};
    std::vector<int> reported;
    size_t refusals = 0;
    for (const auto& s : steps) {
        size_t before = events().size();
        // Cleared before each step, since otherwise the line from the first refusal would satisfy
        // the check for the later ones.
        log().Clear();
        AnalyticsGA::SetLevel(s.level);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("talkingdatalevel", 0), s.stored) << "after " << s.level;
        auto sent = events();
        // Events pile up over the steps, so a new report is recognised by the list having grown.
        if (sent.size() > before) {
            EXPECT_EQ(sent.back().id, "等级");
            reported.push_back(sent.back().parameters.at("Level").get<int>());
            // Checked apart from the value because get<int>() would also convert a floating-point
            // 2.0.
            EXPECT_TRUE(sent.back().parameters.at("Level").is_number_integer());
        } else {
            refusals += log().Contains("当前统计等级小于旧等级,放弃上报", engine::LogLevel::Info);
        }
    }
    EXPECT_EQ(reported, (std::vector<int>{2, 5}));
    EXPECT_EQ(refusals, 3u);
}

// Writes each overload under its own prefix into one list, so a single comparison covers the form,
// the content and the order of the calls.
class RecordingService : public IAnalytics {
public:
    std::vector<std::string> calls;
    void Init() override { calls.push_back("Init"); }
    void OnEvent(const std::string& id) override { calls.push_back("id:" + id); }
    void OnEvent(const std::string& id, const std::string& value) override { calls.push_back("value:" + id + "=" + value); }
    void OnEvent(const std::string& id, const AnalyticsParameters& p) override { calls.push_back("dict:" + id + p.dump()); }
};

TEST_F(AnalyticsEvents, RegisteredServicesReceiveEachEventOnceInItsOwnForm) {
    auto service = std::make_shared<RecordingService>();
    AnalyticsGA::RegisterAnalytics(service);
    AnalyticsGA::OnEvent("a");
    AnalyticsGA::Event("b", "v");
    CosAnalytics::CosExc("k", "m");
    AnalyticsGA::ChapterCompleted("2");
    AnalyticsGA::SetLevel(1);  // TalkingData only
    // Five calls were made but four entries are expected, as SetLevel does not reach the service.
    // There is no "Init" entry either, so registering must not call it.
    EXPECT_EQ(service->calls, (std::vector<std::string>{"id:a", "value:b=v", R"(dict:cos_exc{"k":"m"})",
                                                        "id:Chapter2_Completed"}));
    EXPECT_EQ(events().size(), 5u) << "TalkingData gets each of them once too";
}

TEST_F(AnalyticsEvents, EachEventIsAppendedAsOneJsonLine) {
    GameAnalysis::VideoGetGold();
    CosAnalytics::CosExc("CosPutData", "失败");
    auto text = engine::ReadFile(AnalyticsSdk::Get().FilePath());
    ASSERT_TRUE(text);
    std::istringstream in(*text);
    std::vector<Json> lines;
    // Each line is parsed by itself, so an object spread over several lines, or two objects on one
    // line, would make the parse throw and fail the test.
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["id"], "看视频得金币");
    EXPECT_EQ(lines[0]["parameters"], Json::parse(R"({"看视频得提示":1})"));
    EXPECT_TRUE(lines[0]["time"].is_number());
    // A lower bound is enough to rule out zero or a count that starts with the process.
    EXPECT_GT(lines[0]["time"].get<double>(), 1.6e9);
    EXPECT_EQ(lines[1]["id"], "cos_exc");
    EXPECT_EQ(lines[1]["parameters"], Json::parse(R"({"CosPutData":"失败"})"));
}

// The world of AnalyticsEvents without the Init call.
class WithoutStartedSdk : public testing_support::KestrelWorld {};

TEST_F(WithoutStartedSdk, EventsAreDroppedWithADebugLine) {
    GameAnalysis::FirstFreeGold();
    AnalyticsGA::SetLevel(3);
    EXPECT_TRUE(AnalyticsSdk::Get().events().empty());
    // Dropping an event must not leave even an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(AnalyticsSdk::Get().FilePath()));
    EXPECT_TRUE(log().ContainsAny("dropped '新玩家送金币'"));
}

}  // namespace
