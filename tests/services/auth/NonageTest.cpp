#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Player.h"
#include "engine/core/PlayerPrefs.h"
#include "foundation/core/EngineExtensions.h"
#include "services/auth/Authentication_Flow.h"
#include "services/auth/HolidayAndNotRestDay.h"
#include "services/auth/NonageChecker.h"
#include "services/auth/NonageRequest.h"
#include "services/auth/Pop_NonageTip.h"
#include "foundation/time/GetServerTime.h"
#include "tests/services/auth/AuthGameWorld.h"

using testing_support::FakeMakerServices;
using testing_support::ScriptedReply;

namespace {

// An 18-character ID number of this birth date with a valid check character.
std::string IdBornOn(const std::string& yyyymmdd) {
    // Seventeen digits: a six-digit area, the eight-digit birth date and a fixed 123. The
    // eighteenth is the check character added below.
    std::string first = "110101" + yyyymmdd + "123";
    static const int w[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += (first[i] - '0') * w[i];
    // The remainder picks the character. For 20070920 the weighted sum is 173, 173 % 11 is 8, and
    // index 8 is '4', so the ID ends in 1234. A remainder of 2 gives the letter X.
    return first + "10X98765432"[sum % 11];
}

// Unix seconds (Asia/Shanghai unless said).
constexpr int64_t kWed1001_2030 = 1759321800;  // 2025-10-01, a Wednesday, 20:30
constexpr int64_t kSat0927_2030 = 1758976200;
constexpr int64_t kSat0920_2030 = 1758371400;
constexpr int64_t kThu0918_2030 = 1758198600;
constexpr int64_t kSat0920_1959 = 1758369540;
constexpr int64_t kSat0920_2100 = 1758373200;
constexpr int64_t kSat0920_2059 = 1758373140;
constexpr int64_t kSat0920_1930 = 1758367800;
constexpr int64_t kBerlinFri0704_2030 = 1751653800;  // Europe/Berlin, summer time: 02:30 in China

// Fixture that starts on a plain Saturday at 20:30 with a working calendar, a moment when a minor
// may play. Tests then change one condition at a time.
class NonageTest : public testing_support::AuthGameWorld {
protected:
    void SetUp() override {
        AuthGameWorld::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test runs against a world
        // that did not start.
        ASSERT_TRUE(Started());
        SetDeviceNow(kSat0920_2030);
        // The first list holds holidays that open the gate on a weekday, the second make-up
        // working days that close it on a weekend.
        maker.ServeCalendar({"20251001"}, {"20250927", "20251011"});
    }
    // Runs the gate, waits for it to settle; true when play was allowed.
    bool Gate() {
        // Has to be cleared first, or a pass from an earlier call would end the wait at once.
        passed = false;
        Pop_NonageTip::IfNeedOpen(Authentication_Flow::RootTransform(), [this] { passed = true; });
        // Either outcome ends the wait. A pop-up left from an earlier call would also end it,
        // giving false before the new check has answered, so call CloseBlock between blocked runs.
        WaitWall([&] { return passed || Pop_NonageTip::instance; });
        return passed;
    }
    // Removes the pop-up without pressing its button, which would quit the player. The raw pointer
    // is taken before the instance is reset because the object still has to be destroyed through
    // it.
    void CloseBlock() {
        if (Pop_NonageTip* tip = Pop_NonageTip::instance.get()) {
            Pop_NonageTip::instance.reset();
            engine::GameObject::Destroy(tip->gameObject());
            Step();
        }
    }
    // The count runs on for the whole test, so loops compare it with a value taken before the
    // call.
    size_t CalendarHits() { return maker.server.Hits(FakeMakerServices::kCalendar); }
    bool passed = false;
};

// The date is China's by the trusted clock, whatever the device's clock and zone say.
TEST_F(NonageTest, AgeCountsFromTheBirthDateOnTheTrustedDateInChina) {
    struct Case {
        const char* today;
        int64_t at;  // trusted time
        std::string id;
        int age;
    };
    const std::vector<Case> cases = {
        {"18th birthday", 1758340800, IdBornOn("20070920"), 18},
        {"day before", 1758340800, IdBornOn("20070921"), 17},
        {"18th birthday at 00:30 in China, still the 19th in the device's zone", 1758299400, IdBornOn("20070920"), 18},
        {"23:30 in China before the birthday, already the birthday in the device's zone", 1758295800,
         IdBornOn("20070920"), 17},
        {"29 Feb, non-leap 28 Feb", 1772251200, IdBornOn("20080229"), 17},
        {"29 Feb, non-leap 1 Mar", 1772337600, IdBornOn("20080229"), 18},
        {"bad check character", 1758340800, "110101200709201230", 0},
        {"empty", 1758340800, "", 0},
    };
    for (const auto& c : cases) {
        SetZone(c.at == 1758299400 ? "America/Los_Angeles" : "Asia/Tokyo");
        SetDeviceNow(c.at + 3 * 365 * 86400);  // a device clock moved years ahead
        SetServerNow(c.at);
        EXPECT_EQ(Pop_NonageTip::CalculateAge(c.id), c.age) << c.today;
    }
}

// One gate run. The requests field is the number of calendar lookups expected, which shows whether
// the answer needed the calendar at all.
struct GateCase {
    const char* name;
    const char* zone;
    std::string storedId;  // "" none
    int64_t now;
    bool pass;
    size_t requests;
};

TEST_F(NonageTest, GateFollowsHourWeekdayHolidayAndMakeUpDay) {
    const std::string adult = IdBornOn("19900307"), minor = IdBornOn("20120101");
    const std::vector<GateCase> cases = {
        {"adult on a Thursday", "Asia/Shanghai", adult, kThu0918_2030, true, 0},
        {"adult at 19:59", "Asia/Shanghai", adult, kSat0920_1959, true, 0},
        {"no identity at 19:59", "Asia/Shanghai", "", kSat0920_1959, false, 0},
        {"no identity at 21:00", "Asia/Shanghai", "", kSat0920_2100, false, 0},
        {"minor on a listed holiday Wednesday", "Asia/Shanghai", minor, kWed1001_2030, true, 1},
        {"minor on a make-up Saturday", "Asia/Shanghai", minor, kSat0927_2030, false, 1},
        {"minor on a plain Saturday", "Asia/Shanghai", minor, kSat0920_2030, true, 1},
        {"minor on a plain Thursday", "Asia/Shanghai", minor, kThu0918_2030, false, 1},
        {"minor on a plain Friday", "Asia/Shanghai", minor, kSat0920_2030 - 86400, true, 1},
        {"minor on a plain Sunday", "Asia/Shanghai", minor, kSat0920_2030 + 86400, true, 1},
        {"minor on a plain Monday", "Asia/Shanghai", minor, kSat0920_2030 + 2 * 86400, false, 1},
        // The hour and the day are China's, whatever zone the device is set to.
        {"minor at 20:30 in China, 21:30 on the device", "Asia/Tokyo", minor, kSat0920_2030, true, 1},
        {"minor at 19:30 in China, 20:30 on the device", "Asia/Tokyo", minor, kSat0920_1930, false, 0},
        {"minor at 20:30 in China, Saturday morning on the device", "America/Los_Angeles", minor, kSat0920_2030, true, 1},
        {"minor at 02:30 in China, 20:30 on the device", "Europe/Berlin", minor, kBerlinFri0704_2030, false, 0},
    };
    for (const auto& c : cases) {
        // Each case on its own: no hour check left armed by the case before.
        if (NonageChecker* checker = NonageChecker::instance.get()) {
            engine::GameObject::Destroy(checker->gameObject());
            Step();
        }
        SetZone(c.zone);
        engine::PlayerPrefs::DeleteKey(Pop_NonageTip::kCacheKey);
        if (c.storedId.empty())
            engine::PlayerPrefs::DeleteKey("AuthenticationIdNumber");
        else
            engine::PlayerPrefs::SetString("AuthenticationIdNumber", c.storedId);
        SetServerNow(c.now);
        size_t before = CalendarHits();
        EXPECT_EQ(Gate(), c.pass) << c.name;
        EXPECT_EQ(Pop_NonageTip::instance.get() != nullptr, !c.pass) << c.name;
        EXPECT_EQ(CalendarHits() - before, c.requests) << c.name;
        CloseBlock();
    }
}

// Before the trusted time the gate is shut for everybody, as for a failed calendar: nothing is
// asked or kept, and the next check (with a trusted time) opens it.
TEST_F(NonageTest, NoTrustedTimeYetBlocksWithoutAskingOrKeeping) {
    ASSERT_FALSE(K_SDK::GetServerTime::IsGetServerTime());
    SetZone("Asia/Shanghai");
    SetDeviceNow(kSat0920_2030);  // the device's clock says the hour is open
    engine::PlayerPrefs::SetString("AuthenticationIdNumber", IdBornOn("19900307"));
    EXPECT_FALSE(Gate());
    EXPECT_TRUE(Pop_NonageTip::instance);
    EXPECT_TRUE(Authentication_Flow::isNonage());
    EXPECT_EQ(CalendarHits(), 0u);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Pop_NonageTip::kCacheKey));
    CloseBlock();
    SetServerNow(kThu0918_2030);
    EXPECT_TRUE(Gate());  // an adult, once the date is trusted
    EXPECT_FALSE(Authentication_Flow::isNonage());
}

TEST_F(NonageTest, CalendarIsCachedForTheLocalDayOnly) {
    engine::PlayerPrefs::SetString("AuthenticationIdNumber", IdBornOn("20120101"));
    SetServerNow(kSat0920_2030);
    EXPECT_TRUE(Gate());
    EXPECT_EQ(CalendarHits(), 1u);
    auto cached = LocalHolidayAndNotRestDay::Parse(engine::PlayerPrefs::GetString(Pop_NonageTip::kCacheKey));
    ASSERT_TRUE(cached);
    // The cache keeps the fetch time beside the unmodified reply text, and that time decides
    // whether the entry still belongs to today.
    EXPECT_GE(cached->getTime, kSat0920_2030);
    EXPECT_EQ(cached->msg, FakeMakerServices::CalendarText({"20251001"}, {"20250927", "20251011"}));

    SetServerNow(kSat0920_2059);
    EXPECT_TRUE(Gate());
    EXPECT_EQ(CalendarHits(), 1u);  // same day: the cache

    // The next day (the hour check that was due asks first), then the cache again.
    SetServerNow(kSat0920_2030 + 86400);
    // The check due at 21:00 on Saturday is overdue by now, so one step starts a fetch. Waiting
    // for the second hit keeps the following Gate from racing it.
    Step();
    EXPECT_TRUE(WaitWall([&] { return CalendarHits() == 2; }));
    EXPECT_TRUE(Gate());
    EXPECT_EQ(CalendarHits(), 2u);
}

TEST_F(NonageTest, AFailedCalendarBlocksButIsNotKept) {
    engine::PlayerPrefs::SetString("AuthenticationIdNumber", IdBornOn("20120101"));
    // A static setting shared by all requests, shortened so that the stalled case ends quickly and
    // put back to 15 at the end.
    Kestrel::Core::WWWRequest::timeoutSeconds = 1;
    struct Case {
        const char* name;
        ScriptedReply reply;
    };
    const std::vector<Case> cases = {{"500", ScriptedReply::Status(500)},
                                     {"not a calendar", ScriptedReply::Ok("<html>busy")},
                                     {"empty", ScriptedReply::Ok("")},
                                     {"stall", ScriptedReply::Stall()}};
    for (const auto& c : cases) {
        maker.server.Script(FakeMakerServices::kCalendar, {c.reply});
        // A moment at which a minor would pass with a good calendar, so the failed reply is the
        // only reason for the block.
        SetServerNow(kSat0920_2030);
        size_t before = CalendarHits();
        EXPECT_FALSE(Gate()) << c.name;
        EXPECT_TRUE(Pop_NonageTip::instance) << c.name;
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(Pop_NonageTip::kCacheKey)) << c.name;
        EXPECT_EQ(CalendarHits() - before, 1u) << c.name;
        CloseBlock();
    }
    // The next check asks again, and a good answer lets the minor in.
    maker.ServeCalendar({}, {});
    EXPECT_TRUE(Gate());
    Kestrel::Core::WWWRequest::timeoutSeconds = 15;
    // No request object is left behind.
    Step(2);
    EXPECT_EQ(Find("RequestRestTime"), nullptr);
}

// Without a stored identity the gate blocks, and the button must end the game through both the
// player and the platform layer, with the pop-up gone and the pass action never run.
TEST_F(NonageTest, KnowQuitsForRealAndNeverRunsThePassAction) {
    engine::PlayerPrefs::DeleteKey("AuthenticationIdNumber");
    SetServerNow(kThu0918_2030);
    EXPECT_FALSE(Gate());
    ASSERT_TRUE(Tap("AuthenticationRoot/Pop_NonageTip/Panel/Btn_Know"));
    Step(2);
    EXPECT_FALSE(passed);
    EXPECT_TRUE(player().quitRequested());
    EXPECT_TRUE(platform::AppUtils::Get().exitRequested());
    EXPECT_FALSE(Pop_NonageTip::instance);
    EXPECT_EQ(Find("Pop_NonageTip"), nullptr);
}

TEST_F(NonageTest, KnowQuitsOffAndroidToo) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    engine::PlayerPrefs::DeleteKey("AuthenticationIdNumber");
    SetServerNow(kThu0918_2030);
    EXPECT_FALSE(Gate());
    ASSERT_TRUE(Tap("AuthenticationRoot/Pop_NonageTip/Panel/Btn_Know"));
    EXPECT_FALSE(passed);
    EXPECT_TRUE(player().quitRequested());
}

TEST_F(NonageTest, ResumeAndTheEndOfTheHourCheckAgain) {
    engine::PlayerPrefs::SetString("AuthenticationIdNumber", IdBornOn("20120101"));
    SetServerNow(kSat0920_2059);
    EXPECT_TRUE(Gate());
    ASSERT_TRUE(NonageChecker::instance);
    EXPECT_EQ(NonageChecker::instance->nextHourCheck(), kSat0920_2100);
    // Still within the hour: nothing.
    clock().Skip(30);
    Step(2);
    EXPECT_FALSE(Pop_NonageTip::instance);
    // 21:00 passes while playing: blocked.
    clock().Skip(40);
    Step(2);
    EXPECT_TRUE(Pop_NonageTip::instance);
    CloseBlock();

    // Back from the background at 19:00 the next day: blocked again.
    SetServerNow(kSat0920_1959 + 86400 - 3540);
    player().SetPaused(true);
    player().SetPaused(false);
    Step(2);
    EXPECT_TRUE(Pop_NonageTip::instance);
    CloseBlock();

    // With no stored ID number (the real-name step not done yet) a return does not check.
    engine::PlayerPrefs::DeleteKey("AuthenticationIdNumber");
    player().SetPaused(true);
    player().SetPaused(false);
    Step(2);
    EXPECT_FALSE(Pop_NonageTip::instance);
}

// The hour that ends is China's, also on a device whose zone is half an hour off.
TEST_F(NonageTest, TheHourCheckFollowsChinasHour) {
    SetZone("Asia/Kolkata");
    engine::PlayerPrefs::SetString("AuthenticationIdNumber", IdBornOn("20120101"));
    SetServerNow(kSat0920_2059);
    EXPECT_TRUE(Gate());
    ASSERT_TRUE(NonageChecker::instance);
    EXPECT_EQ(NonageChecker::instance->nextHourCheck(), kSat0920_2100);
}

TEST_F(NonageTest, NoticeButtonsOpenTheLayoutsPage) {
    auto* go = engine::GameObject::Create("Notice");
    auto* b1 = engine::GameObject::Create("B1");
    auto* b2 = engine::GameObject::Create("B2");
    auto* one = b1->AddComponent<engine::Button>();
    auto* two = b2->AddComponent<engine::Button>();
    // Kept inactive until the buttons and the address are assigned, so that the component finds
    // them when it becomes active.
    go->SetActive(false);
    auto* notice = go->AddComponent<NonageRequest>();
    notice->m_Button1 = one;
    notice->m_Button2 = two;
    notice->m_Url1 = "https://notice.example/minors";
    go->SetActive(true);
    one->onClick.Invoke();
    two->onClick.Invoke();
    // Both buttons open the address in m_Url1, in the order they were pressed.
    EXPECT_EQ(platform::AppUtils::Get().webPages(),
              (std::vector<std::string>{"https://notice.example/minors", "https://notice.example/minors"}));
    EXPECT_TRUE(log().ContainsAny("点击 未成年通知 按钮"));
}

}  // namespace
