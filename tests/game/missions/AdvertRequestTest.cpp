#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "game/missions/MissionManager.h"
#include "game/missions/PanelBase.h"
#include "game/puzzles/PopBase.h"
#include "services/ads/AdBase.h"
#include "services/ads/AdManager.h"
#include "services/sdk/ChannelID.h"
#include "services/sdk/Tools.h"
#include "tests/game/missions/MissionWorld.h"

namespace {

using K_SDK::ADTYPE;
using testing_support::TestMission;

// An interstitial network whose readiness the test sets; it counts its shows.
struct InterstitialSpy : AdBase {
    bool ready = false;
    int shows = 0;
    bool IsInterAdReady(ADTYPE) override { return ready; }
    void ShowInterstitialAd(ADTYPE) override { ++shows; }
};

enum class Request { PopClose, PanelClose, ChapterOpen };
const char* const kRequestNames[] = {"PopClose", "PanelClose", "ChapterOpen"};
void PrintTo(Request r, std::ostream* os) { *os << kRequestNames[static_cast<int>(r)]; }

struct Conditions {
    bool channel;  // an edition whose pop-ups and panels may show interstitials
    bool waited;   // the cool-down is over
    bool ready;
};

using Case = std::tuple<Request, bool, bool, bool>;  // request, channel, waited, ready

// One fresh run per case, so no interstitial shown by an earlier case holds back the next one.
class AdvertRequests : public testing_support::MissionWorld, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        MissionWorld::SetUp();
        chapter = OpenTestMission();
        ASSERT_NE(chapter, nullptr);
        // The spy is the only network, so its readiness is the readiness.
        spy = std::make_shared<InterstitialSpy>();
        AdManager::Instance()->AdCtr()->m_AdDic.clear();
        AdManager::Instance()->AdCtr()->RegisterAd(ADTYPE::A_Auto, spy);
    }
    // Sets the conditions, makes the request and answers whether the cool-down was used up.
    bool Ask(Request request, Conditions c) {
        K_SDK::Tools::SetChannelID(c.channel ? K_SDK::ChannelID::C_GooglePlay : K_SDK::ChannelID::C_HuaWei);
        spy->ready = c.ready;
        switch (request) {
            case Request::PopClose:
                missions->OpenPop(chapter->m_Pops.at(0).get());
                AdManager::Instance()->isInterstitialWaitTimeOK = c.waited;
                missions->ClosePop();
                break;
            case Request::PanelClose:
                missions->OpenPanel(chapter->m_Panels.at(0).get());
                AdManager::Instance()->isInterstitialWaitTimeOK = c.waited;
                missions->ClosePanel();
                break;
            case Request::ChapterOpen:
                missions->CloseMissionNow();
                AdManager::Instance()->isInterstitialWaitTimeOK = c.waited;
                EXPECT_EQ(OpenTestMission(), chapter);
                break;
        }
        return c.waited && !AdManager::Instance()->isInterstitialWaitTimeOK;
    }

    std::shared_ptr<InterstitialSpy> spy;
    TestMission* chapter = nullptr;
};

// Closing a pop-up or a panel shows an interstitial only when the edition, the cool-down and the
// network's readiness all allow it; opening a chapter asks whenever the cool-down is over, ready
// or not, in every edition.
TEST_P(AdvertRequests, AnInterstitialIsShownExactlyWhenAllTheConditionsOfItsRequestHold) {
    const auto [request, channel, waited, ready] = GetParam();
    const bool asks = request == Request::ChapterOpen ? waited : channel && waited && ready;
    EXPECT_EQ(Ask(request, {channel, waited, ready}), asks) << "the cool-down is used up exactly when one is asked for";
    EXPECT_EQ(spy->shows, asks && ready ? 1 : 0);
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    const auto [request, channel, waited, ready] = info.param;
    return std::string(kRequestNames[static_cast<int>(request)]) + (channel ? "_Channel" : "_OtherChannel") +
           (waited ? "_Waited" : "_CoolingDown") + (ready ? "_Ready" : "_NotReady");
}

INSTANTIATE_TEST_SUITE_P(Conditions, AdvertRequests,
                         testing::Combine(testing::Values(Request::PopClose, Request::PanelClose, Request::ChapterOpen),
                                          testing::Bool(), testing::Bool(), testing::Bool()),
                         CaseName);

}  // namespace
