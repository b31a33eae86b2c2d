/*
 * Tests how a request for an advert is turned into a choice of network. Named and automatic
 * requests walk a priority list that depends on the language; A_Config requests draw from
 * configured weights and fall back to the walk when a network has been picked too often or no
 * weights exist. Test networks with settable readiness write each show to a shared record, so the
 * tests see who served. Further tests cover parsing the weights from JSON, downloading them and
 * the alerts for missing settings. The weight lists are static state in AdRandomCtr, not part of
 * the registry.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "foundation/core/EventCenter.h"
#include "services/ads/AdCtr.h"
#include "services/ads/AdInterstitial.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdRandomCtr.h"
#include "services/ads/DuvoADManager.h"
#include "services/sdk/Tools.h"
#include "tests/services/sdk/SdkWorld.h"
#include "tests/support/CasePrinter.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RealTimeSteps.h"

using K_SDK::ADTYPE;
using K_SDK::AdCtr;
using K_SDK::AdRandomCtr;
using K_SDK::EventCenter;
using K_SDK::EventCenterName;
using K_SDK::ItemRandomObject;

namespace {

using testing_support::operator<<;

// A network whose readiness the test sets; shows are written to a shared record.
struct SpyAd : AdBase {
    // Points to the fixture's record. Add() sets it before registering, and the show methods use
    // it without a check.
    std::vector<std::string>* shown = nullptr;
    bool inter = false, full = false, reward = false, banner = false;
    bool IsInterAdReady(ADTYPE) override { return inter; }
    bool IsFullScreenVideoAdReady() override { return full; }
    bool IsRewardAdReady(ADTYPE) override { return reward; }
    bool IsBannerReady(ADTYPE) override { return banner; }
    // Records the network's own type, not the requested one, so the entry tells who actually
    // served.
    void ShowInterstitialAd(ADTYPE) override { shown->push_back("inter " + K_SDK::ToString(adType)); }
    void ShowFullScreenVideoAd() override { shown->push_back("full " + K_SDK::ToString(adType)); }
    void ShowRewardAd(ADTYPE) override { shown->push_back("reward " + K_SDK::ToString(adType)); }
    void ShowBannerAd(ADTYPE) override { shown->push_back("banner " + K_SDK::ToString(adType)); }
};

// Provides an empty registry, the shared record and a count of the PlayAd events that accompany
// shows.
class Scheduler : public testing_support::SdkWorld {
protected:
    void SetUp() override {
        SdkWorld::SetUp();
        // English selects the "other" lists; cases for the Chinese lists switch the language
        // themselves.
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        EventCenter::AddEvent(this, EventCenterName::PlayAd, [this](const std::any&) { ++playAds; });
    }
    void TearDown() override {
        // The handler captures this fixture, so it is removed before the base class takes the
        // world down.
        EventCenter::RemoveEvent(this);
        SdkWorld::TearDown();
    }
    // Registers a network that is ready for nothing; the test then sets flags through the returned
    // reference. The reference outlives the local pointer because the registry keeps the shared
    // object.
    SpyAd& Add(ADTYPE type) {
        auto ad = std::make_shared<SpyAd>();
        ad->adType = type;
        ad->shown = &shown;
        ctr.RegisterAd(ad);
        return *ad;
    }
    AdCtr ctr;
    std::vector<std::string> shown;
    int playAds = 0;
};

// Covers the automatic, named-list and weighted paths with no network at all: each answers false,
// and no PlayAd event is sent.
TEST_F(Scheduler, AnEmptyRegistryShowsNothing) {
    EXPECT_FALSE(ctr.IsBannerReady(ADTYPE::A_Auto));
    EXPECT_FALSE(ctr.IsInterAdReady(ADTYPE::A_Auto));
    EXPECT_FALSE(ctr.IsRewardAdReady(ADTYPE::A_Config));
    EXPECT_FALSE(ctr.TryShowInterstitialAd(ADTYPE::A_Auto));
    EXPECT_FALSE(ctr.TryShowRewardAd(ADTYPE::A_Auto));
    EXPECT_FALSE(ctr.TryShowRewardAd(ADTYPE::A_Config));
    ctr.ShowBannerAd(ADTYPE::A_Auto);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(playAds, 0);
}

// Which registered network serves a request by priority.
struct WalkCase {
    const char* name;
    bool zh;
    bool rewarded;
    ADTYPE request;
    std::vector<ADTYPE> ready;  // registered in this order, all ready
    const char* served;         // "" when nothing shows
};
void CaseDetail(const WalkCase& c, std::ostream& os) { os << "serves \"" << c.served << "\""; }
class PriorityWalk : public Scheduler, public testing::WithParamInterface<WalkCase> {};

// All registered networks are ready, so the result depends only on the language, the request and
// the list order. A successful show must report true, write one record entry and send one PlayAd
// event; an empty expectation requires false and neither.
TEST_P(PriorityWalk, ServesTheFirstReadyNetworkOfItsList) {
    const WalkCase& c = GetParam();
    if (c.zh) engine::Application::SetSystemLanguage(engine::SystemLanguage::ChineseSimplified);
    for (ADTYPE t : c.ready) {
        SpyAd& ad = Add(t);
        ad.inter = ad.reward = true;
    }
    bool took = c.rewarded ? ctr.TryShowRewardAd(c.request) : ctr.TryShowInterstitialAd(c.request);
    std::string want = c.served;
    EXPECT_EQ(took, !want.empty());
    EXPECT_EQ(shown, want.empty() ? std::vector<std::string>{} : std::vector<std::string>{want});
    EXPECT_EQ(playAds, want.empty() ? 0 : 1);
}

// List order beats registration order: A_VungleAd serves although A_Auto was registered first. The
// same two networks, A_Admob and A_TTAd, swap places for interstitials when the language is
// Chinese. A named type is served if registered, and otherwise the walk picks, so a request for
// A_GDT ends at A_Auto.
INSTANTIATE_TEST_SUITE_P(
    Table, PriorityWalk,
    testing::Values(
        WalkCase{"OnlyMax", false, false, ADTYPE::A_Auto, {ADTYPE::A_Auto}, "inter A_Auto"},
        WalkCase{"OtherInterAdmobFirst", false, false, ADTYPE::A_Auto, {ADTYPE::A_TTAd, ADTYPE::A_Admob}, "inter A_Admob"},
        WalkCase{"ZhInterTTFirst", true, false, ADTYPE::A_Auto, {ADTYPE::A_Admob, ADTYPE::A_TTAd}, "inter A_TTAd"},
        WalkCase{"ListBeforeRegistryOrder", false, false, ADTYPE::A_Auto, {ADTYPE::A_Auto, ADTYPE::A_VungleAd}, "inter A_VungleAd"},
        WalkCase{"NamedUnregisteredFallsBack", false, false, ADTYPE::A_GDT, {ADTYPE::A_Auto}, "inter A_Auto"},
        WalkCase{"NamedRegistered", false, false, ADTYPE::A_TTAd, {ADTYPE::A_Admob, ADTYPE::A_TTAd}, "inter A_TTAd"},
        WalkCase{"OtherRewardMtgBeforeTT", false, true, ADTYPE::A_Auto, {ADTYPE::A_TTAd, ADTYPE::A_MTGAD}, "reward A_MTGAD"},
        WalkCase{"ZhRewardGdtBeforeAdmob", true, true, ADTYPE::A_Auto, {ADTYPE::A_Admob, ADTYPE::A_GDT}, "reward A_GDT"},
        WalkCase{"RewardNamed", false, true, ADTYPE::A_VIVO, {ADTYPE::A_Admob, ADTYPE::A_VIVO}, "reward A_VIVO"},
        WalkCase{"RewardNothingReady", false, true, ADTYPE::A_Auto, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Moves the last play time back by each gap instead of waiting. A gap of 5 is refused and 6 is the
// first accepted. Each round overwrites the time, so the show at 6 does not block the round at
// 100.
TEST_F(Scheduler, InterstitialsKeepSixSecondsApart) {
    Add(ADTYPE::A_Auto).inter = true;
    int64_t now = K_SDK::Tools::GetNowTimeStamp();
    for (auto [gap, shows] : std::vector<std::pair<int64_t, bool>>{{5, false}, {6, true}, {100, true}}) {
        *K_SDK::AdInterstitial::lastPlayTime = now - gap;
        EXPECT_EQ(ctr.IsInterAdReady(ADTYPE::A_Auto), shows) << gap;
        EXPECT_EQ(ctr.TryShowInterstitialAd(ADTYPE::A_Auto), shows) << gap;
    }
    // The last successful show stored its own time, so the gap is near zero again.
    EXPECT_FALSE(ctr.TryShowInterstitialAd(ADTYPE::A_Auto)) << "right after a show";
}

// With both kinds ready, one interstitial request results in one full-screen video and no
// interstitial.
TEST_F(Scheduler, AFullScreenVideoIsPreferredOverTheInterstitial) {
    SpyAd& ad = Add(ADTYPE::A_Auto);
    ad.inter = ad.full = true;
    EXPECT_TRUE(ctr.TryShowInterstitialAd(ADTYPE::A_Auto));
    EXPECT_EQ(shown, (std::vector<std::string>{"full A_Auto"}));
}

// The readiness query for a named type does not fall back to other networks, although a show
// request would. The ready ones are only listed in the log.
TEST_F(Scheduler, ANamedReadinessListsEveryReadyNetwork) {
    Add(ADTYPE::A_Auto).inter = true;
    EXPECT_FALSE(ctr.IsInterAdReady(ADTYPE::A_GDT));
    EXPECT_TRUE(log().ContainsAny("======准备好了的插页广告======:A_Auto,"));
}

TEST_F(Scheduler, TheRewardedWalkSkipsARepeatedPickOnlyWhileAnotherIsReady) {
    Add(ADTYPE::A_Admob).reward = true;
    // Pretends that A_Admob has just been picked twice in a row.
    ctr.lookCount = {ADTYPE::A_Admob, 2};
    SpyAd& mtg = Add(ADTYPE::A_MTGAD);
    mtg.reward = true;
    EXPECT_TRUE(ctr.TryShowRewardAd(ADTYPE::A_Auto));
    // With the alternative gone, the repeated network serves after all, since a repeat is better
    // than no advert.
    mtg.reward = false;
    EXPECT_TRUE(ctr.TryShowRewardAd(ADTYPE::A_Auto));
    EXPECT_EQ(shown, (std::vector<std::string>{"reward A_MTGAD", "reward A_Admob"}));
}

// Readiness for interstitials does not count for banners, so the first request shows nothing.
TEST_F(Scheduler, ABannerShowsOnlyThroughABannerReadyNetwork) {
    Add(ADTYPE::A_Auto).inter = true;
    ctr.ShowBannerAd(ADTYPE::A_Auto);
    EXPECT_TRUE(shown.empty());
    Add(ADTYPE::A_GDT).banner = true;
    ctr.ShowBannerAd(ADTYPE::A_Auto);
    EXPECT_EQ(shown, (std::vector<std::string>{"banner A_GDT"}));
    EXPECT_TRUE(log().ContainsAny("======显示 A_GDT Banner"));
}

// The weighted choice with its draws forced: the cap, then the fallback and the reset.
TEST_F(Scheduler, TheWeightedChoiceFallsBackPastItsRepeatCap) {
    // Equal weights of 1 and a cap of 2 plays in a row for one network.
    AdRandomCtr::InitRandomConfig(
        R"({"cn":{"key":["A_TTAd"],"value":[1]},"other":{"key":["A_Admob","A_TTAd"],"value":[1,1]},"oneAdPlayMaxCount":2})");
    // A draw of 0 lands in the first entry, so the weighted pick is A_Admob in each round.
    AdRandomCtr::SetDrawForTests([](int) { return 0; });
    Add(ADTYPE::A_TTAd).reward = true;
    Add(ADTYPE::A_Admob).reward = true;
    // Expected state after one request: the show, and the network and repeat count kept in
    // lookCount.
    struct Step {
        const char* shown;
        ADTYPE type;
        int count;
    };
    // Rounds one and two count A_Admob up to 2. The third pick would make 3, above the cap, so the
    // request goes through the priority path as A_Auto, A_TTAd serves and the count resets to 0.
    // The fourth round starts again with A_Admob at 1.
    for (const Step& s : {Step{"reward A_Admob", ADTYPE::A_Admob, 1}, Step{"reward A_Admob", ADTYPE::A_Admob, 2},
                          Step{"reward A_TTAd", ADTYPE::A_Auto, 0}, Step{"reward A_Admob", ADTYPE::A_Admob, 1}}) {
        shown.clear();
        EXPECT_TRUE(ctr.TryShowRewardAd(ADTYPE::A_Config));
        EXPECT_EQ(shown, (std::vector<std::string>{s.shown}));
        EXPECT_EQ(ctr.lookCount.type, s.type);
        EXPECT_EQ(ctr.lookCount.count, s.count);
    }
    EXPECT_TRUE(log().ContainsAny("随机命中:A_Admob  观看广告类型:A_Admob 播放次数: 3   即将播放广告: A_Auto"));
}

// The configuration has no InterstitialAd section, so there is nothing to draw from and the
// request is treated as A_Auto.
TEST_F(Scheduler, AWeightedInterstitialWithoutItsSectionTakesThePriorityPath) {
    AdRandomCtr::InitRandomConfig(R"({"cn":{"key":["A_TTAd"],"value":[1]},"other":{"key":["A_TTAd"],"value":[1]}})");
    Add(ADTYPE::A_Auto).inter = true;
    EXPECT_TRUE(ctr.TryShowInterstitialAd(ADTYPE::A_Config));
    EXPECT_EQ(shown, (std::vector<std::string>{"inter A_Auto"}));
    EXPECT_TRUE(log().ContainsAny("   即将播放插页广告: A_Auto"));
}

// Builds a weighted list directly, with item as the position in it. Weights are used as given
// here, whereas parsing a configuration multiplies them by 100.
std::vector<ItemRandomObject> Entries(std::vector<std::pair<ADTYPE, int>> weights) {
    std::vector<ItemRandomObject> list;
    for (auto [t, w] : weights) {
        ItemRandomObject e;
        e.adtype = t;
        e.name = K_SDK::ToString(t);
        e.Weight = w;
        e.item = static_cast<int>(list.size());
        list.push_back(e);
    }
    return list;
}

// The running sums are 0, 100 and 150, and a draw picks the first entry whose sum is greater. Draw
// 99 still gives A_Admob and 100 gives A_TTAd. Draw 0 skips A_GDT because a sum of 0 is not
// greater than 0, so a zero weight is never picked.
TEST_F(Scheduler, AWeightedPickHonoursEveryBoundary) {
    auto list = Entries({{ADTYPE::A_GDT, 0}, {ADTYPE::A_Admob, 100}, {ADTYPE::A_TTAd, 50}});
    for (auto [r, want] : std::vector<std::pair<int, ADTYPE>>{
             {0, ADTYPE::A_Admob}, {1, ADTYPE::A_Admob}, {99, ADTYPE::A_Admob}, {100, ADTYPE::A_TTAd}, {149, ADTYPE::A_TTAd}}) {
        // The init capture is needed because a structured binding cannot be captured by name in
        // C++17.
        AdRandomCtr::SetDrawForTests([r = r](int total) {
            EXPECT_EQ(total, 150);
            return r;
        });
        EXPECT_EQ(AdRandomCtr::GetItemRandom3(list).adtype, want) << r;
    }
}

TEST_F(Scheduler, WeightsHoldOverManyDraws) {
    AdRandomCtr::InitRandomConfig(
        R"({"cn":{"key":["A_Admob"],"value":[1]},"other":{"key":["A_Admob","A_TTAd","A_GDT"],"value":[6,3,1]}})");
    std::map<ADTYPE, int> hits;
    // For the 0.6 share the standard deviation is sqrt(0.6 * 0.4 / 40000), about 0.00245, and five
    // of them make about 0.0122. The smaller shares vary less, so one tolerance fits all three.
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) ++hits[AdRandomCtr::GetItemRandom3(*AdRandomCtr::other).adtype];
    // Five standard deviations of a binomial share at this count is under 0.013.
    EXPECT_NEAR(hits[ADTYPE::A_Admob] / double(kDraws), 0.6, 0.013);
    EXPECT_NEAR(hits[ADTYPE::A_TTAd] / double(kDraws), 0.3, 0.013);
    EXPECT_NEAR(hits[ADTYPE::A_GDT] / double(kDraws), 0.1, 0.013);
}

// A configuration text and what must remain after parsing it: the "other" list, the size of its
// interstitial list and both repeat caps.
struct ConfigCase {
    const char* name;
    const char* json;
    std::vector<std::pair<std::string, int>> other;  // name and weight, in order
    size_t interstitialEntries;
    int cap, interstitialCap;
};
void CaseDetail(const ConfigCase& c, std::ostream& os) {
    os << "cap " << c.cap << ", interstitial cap " << c.interstitialCap;
}
class ConfigParse : public Scheduler, public testing::WithParamInterface<ConfigCase> {};

// Also checks that each entry's item equals its index, and that parsing, successful or not, does
// not write the configuration text to the log.
TEST_P(ConfigParse, FillsTheListsOrLeavesThemEmpty) {
    const ConfigCase& c = GetParam();
    AdRandomCtr::InitRandomConfig(std::string(c.json));
    std::vector<std::pair<std::string, int>> other;
    for (size_t i = 0; i < AdRandomCtr::other->size(); ++i) {
        EXPECT_EQ((*AdRandomCtr::other)[i].item, static_cast<int>(i));
        other.emplace_back((*AdRandomCtr::other)[i].name, (*AdRandomCtr::other)[i].Weight);
    }
    EXPECT_EQ(other, c.other);
    EXPECT_EQ(AdRandomCtr::otherInterstitialAd->size(), c.interstitialEntries);
    EXPECT_EQ(*AdRandomCtr::oneAdPlayMaxCount, c.cap);
    EXPECT_EQ(*AdRandomCtr::oneAdPlayMaxCountInterstitialAd, c.interstitialCap);
    for (const auto& line : log().lines()) EXPECT_EQ(line.text.find("\"key\""), std::string::npos) << "no JSON in the log";
}

// Weights are stored times 100, so 3 becomes 300 and 0 stays 0. A surplus weight is ignored, as
// the 7 in NoInterstitialSection shows. A missing weight, a negative one, an unknown name or
// broken JSON leaves the lists empty with both caps at 2. MissingCn shows that a fault in one
// section also discards the other, valid one.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigParse,
    testing::Values(
        ConfigCase{"Full",
                   R"({"cn":{"key":["A_TTAd"],"value":[2]},"other":{"key":["A_Admob","A_GDT"],"value":[3,0]},"oneAdPlayMaxCount":4,)"
                   R"("InterstitialAd":{"cn":{"key":[],"value":[]},"other":{"key":["A_Auto"],"value":[1]},"oneAdPlayMaxCount":5,"InterstitialAdTime":9}})",
                   {{"A_Admob", 300}, {"A_GDT", 0}}, 1, 4, 5},
        ConfigCase{"NoInterstitialSection", R"({"cn":{"key":[],"value":[]},"other":{"key":["A_Auto"],"value":[1,7]}})",
                   {{"A_Auto", 100}}, 0, 2, 2},
        ConfigCase{"NotJson", R"({"cn":{"key":["A_Au)", {}, 0, 2, 2},
        ConfigCase{"UnknownNetwork", R"({"cn":{"key":[],"value":[]},"other":{"key":["A_Nope"],"value":[1]}})", {}, 0, 2, 2},
        ConfigCase{"FewerWeights", R"({"cn":{"key":[],"value":[]},"other":{"key":["A_Auto"],"value":[]}})", {}, 0, 2, 2},
        ConfigCase{"NegativeWeight", R"({"cn":{"key":[],"value":[]},"other":{"key":["A_Auto"],"value":[-1]}})", {}, 0, 2, 2},
        ConfigCase{"MissingCn", R"({"other":{"key":["A_Auto"],"value":[1]}})", {}, 0, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Passing no text selects the built-in configuration, which gives A_Auto the single weight 1,
// stored as 100.
TEST_F(Scheduler, TheBuiltInConfigurationWeighsTheLiveNetwork) {
    AdRandomCtr::InitRandomConfig(std::nullopt);
    ASSERT_EQ(AdRandomCtr::other->size(), 1u);
    EXPECT_EQ((*AdRandomCtr::other)[0].adtype, ADTYPE::A_Auto);
    EXPECT_EQ((*AdRandomCtr::other)[0].Weight, 100);
    EXPECT_EQ(AdRandomCtr::cnInterstitialAd->size(), 1u);
    EXPECT_EQ(*AdRandomCtr::InterstitialAdWaitTime, 240);
    EXPECT_TRUE(log().ContainsAny("=======使用广告默认配置!"));
}

TEST_F(Scheduler, ADownloadedConfigurationReplacesTheCurrentOnlyWhenWellFormed) {
    testing_support::LoopbackHttpServer server;
    server.Script("/good", {testing_support::ScriptedReply::Ok(
                               R"({"cn":{"key":["A_GDT"],"value":[2]},"other":{"key":["A_GDT"],"value":[2]}})")});
    // The weight is a string and the "other" section is absent, so this reply is valid JSON but
    // not a usable configuration.
    server.Script("/bad", {testing_support::ScriptedReply::Ok(R"({"cn":{"key":["A_GDT"],"value":["x"]}})")});
    server.Script("/down", {testing_support::ScriptedReply::Status(500)});
    // Starts from the built-in A_Auto entry; the good reply carries A_GDT, so the first entry
    // tells which configuration is active.
    AdRandomCtr::InitRandomConfig(std::nullopt);
    for (const char* path : {"/bad", "/down"}) {
        AdRandomCtr::InitRandomConfigUrl(server.Url(path));
        testing_support::StepUntilWallClock(player(), [&] { return server.Hits(path) >= 1; });
        // A hit only shows that the request arrived. Stepping on for 300 ms gives the reply time
        // to be processed, so a wrong replacement would become visible.
        testing_support::StepForWallClock(player(), std::chrono::milliseconds(300));
        ASSERT_EQ(AdRandomCtr::other->size(), 1u) << path;
        EXPECT_EQ((*AdRandomCtr::other)[0].adtype, ADTYPE::A_Auto) << path;
    }
    AdRandomCtr::InitRandomConfigUrl(server.Url("/good"));
    // The download completes asynchronously, so the list is polled while frames run; the empty
    // check guards the index.
    ASSERT_TRUE(testing_support::StepUntilWallClock(
        player(), [] { return !AdRandomCtr::other->empty() && (*AdRandomCtr::other)[0].adtype == ADTYPE::A_GDT; }));
    EXPECT_EQ((*AdRandomCtr::other)[0].Weight, 200);
    EXPECT_TRUE(log().ContainsAny("=======使用广告服务器配置!"));
}

// Creating the manager registers no network by itself, but it does load the weights, so A_Config
// requests have a list to draw from.
TEST_F(Scheduler, TheFacadeStartLeavesTheRegistryToTheLiveNetwork) {
    AdManager::Create();
    EXPECT_TRUE(AdManager::Instance()->AdCtr()->m_AdDic.empty()) << "the other networks' creation is empty";
    EXPECT_TRUE(log().ContainsAny("===使用了的广告:"));
    EXPECT_FALSE(AdRandomCtr::other->empty()) << "the built-in weighting is loaded";
}

// A found configuration is only logged. A missing one returns null, leaves the JSON text as "{}"
// and raises an alert naming the path that was searched.
TEST_F(Scheduler, ANetworkConfigurationIsFoundOrAlerted) {
    EXPECT_NE(DuvoADManager::GetDuvoADConfig(), nullptr);
    EXPECT_TRUE(native().alerts().empty());
    EXPECT_TRUE(log().ContainsAny("==:DuvoADAsset"));
    std::string json;
    EXPECT_EQ(AdBase::GetConfig<DuvoADAsset>("NoSuchAsset", json), nullptr);
    EXPECT_EQ(json, "{}");
    ASSERT_EQ(native().alerts().size(), 1u);
    EXPECT_EQ(native().alerts()[0].title, "警告");
    EXPECT_EQ(native().alerts()[0].message, "没找到广告配置文件: Resources/KSDK/Android/GooglePlay/NoSuchAsset");
    EXPECT_EQ(native().alerts()[0].oneButton, "确定");
    // One empty string among the ids is enough to raise the alert for that network.
    AdBase::CheckID(ADTYPE::A_GDT, {"id", ""});
    ASSERT_EQ(native().alerts().size(), 2u);
    EXPECT_EQ(native().alerts()[1].message, "未配置 A_GDT 相关ID");
}

}  // namespace
