#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "foundation/core/EventCenter.h"
#include "foundation/core/K_SDK_DelayCallAction.h"
#include "foundation/core/TimeMgr.h"
#include "foundation/storage/UserData.h"
#include "foundation/time/GetServerTime.h"
#include "services/ads/AdManager.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/analytics/TalkingDataInit.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/MaxAdSDKRegister.h"
#include "services/sdk/NativeCallBack.h"
#include "services/sdk/Platform.h"
#include "services/sdk/SDK_Init.h"
#include "services/sdk/Tools.h"
#include "tests/services/sdk/SdkWorld.h"

namespace {

using engine::LogLevel;

class KSDKTest : public testing_support::SdkWorld {};

// --- Start-up.

TEST_F(KSDKTest, StartUpRunsItsStepsInOrderEachTakingEffectAtItsTurn) {
    // A start-up step, with a check that tells whether its effect can be seen yet.
    struct Step {
        std::string name;
        std::function<bool()> done;  // the step's visible effect; none when it has none here
    };
    auto found = [](auto* p) { return p != nullptr; };
    // The order of the rows is the order expected of start-up, and the checks below use the row
    // index as the step number.
    const std::vector<Step> steps = {
        {"frame rate", [] { return engine::Application::targetFrameRate() == 60; }},
        {"main-thread queue", [] { return engine::MainThreadQueue::IsInitialized(); }},
        {"screen sleep", [] { return engine::Screen::sleepTimeout() == engine::Screen::kNeverSleep; }},
        {"delayed calls", [&] { return found(engine::FindObjectOfType<K_SDK::DelayCallAction>()); }},
        {"server time", [] { return K_SDK::GetServerTime::isInit(); }},
        {"analytics", [] { return TalkingDataInit::isInit(); }},
        {"adverts", [&] { return found(engine::FindObjectOfType<AdManager>()) && NativeCallBack::Instance(); }},
        {"time manager", [&] { return found(engine::FindObjectOfType<Kestrel::Core::TimeMgr>()); }},
        {"channel log", [this] { return log().Contains("===渠道: C_GooglePlay --渠道ID:40", LogLevel::Info); }},
        {"version log", [this] { return log().Contains("===版本:1.0.0_1", LogLevel::Warning); }},
        {"advert announcements", [] { return K_SDK::EventCenter::ListenerCount("PlayInterstitialName") == 1; }},
        {"crash hook", nullptr},
    };
    std::vector<std::string> ran;
    std::vector<std::vector<bool>> seen;  // every effect, after each step
    // The observer is called after a step has run. It records the name and takes a picture of all
    // effects, not just the new one, so an effect that comes too early is caught as well.
    KSDK::SetInitStepObserver([&](const std::string& name) {
        ran.push_back(name);
        std::vector<bool> now;
        // A row without a check is recorded as false and skipped in the comparison below.
        for (auto& s : steps) now.push_back(s.done && s.done());
        seen.push_back(now);
    });
    KSDK::Instance()->Init();

    std::vector<std::string> expected;
    for (auto& s : steps) expected.push_back(s.name);
    // Fatal on a mismatch, because the loops below index seen by step and need one entry for each.
    ASSERT_EQ(ran, expected);
    for (size_t at = 0; at < steps.size(); ++at)
        for (size_t effect = 0; effect < steps.size(); ++effect) {
            if (!steps[effect].done) continue;
            // After step number at, the effects up to at must be visible and the later ones must
            // not. After index 2, screen sleep, rows 0 to 2 are true, while delayed calls in row 3
            // is still false.
            EXPECT_EQ(seen[at][effect], effect <= at) << steps[effect].name << " after " << steps[at].name;
        }
    EXPECT_TRUE(log().Contains("===KSDK init", LogLevel::Info));

    // The crash hook follows half a second of game time later.
    StepSeconds(0.45);
    // The two waits bracket the half second: nothing at 0.45 s, installed by 0.55 s.
    EXPECT_FALSE(native().crashHookInstalled());
    StepSeconds(0.1);
    EXPECT_TRUE(native().crashHookInstalled());
}

TEST_F(KSDKTest, AStepThatFailsIsLoggedAndTheStartUpGoesOnOnce) {
    // The version then comes back empty, so the log line reads "_1" where a working call gives
    // "1.0.0_1". The steps after it still run, as the listener check shows.
    native().FailMethod("appVer");
    KSDK::Instance()->Init();
    EXPECT_TRUE(log().Contains("===版本:_1", LogLevel::Warning)) << "the failed version answers the default";
    EXPECT_EQ(K_SDK::EventCenter::ListenerCount("PlayVideoName"), 1u);
    // A second Init() must neither add another listener nor start analytics again.
    KSDK::Instance()->Init();
    EXPECT_EQ(K_SDK::EventCenter::ListenerCount("PlayVideoName"), 1u);
    EXPECT_EQ(platform::AnalyticsSdk::Get().startCalls(), 1);
}

TEST_F(KSDKTest, TheServerTimeIsAskedForOnlyWhenNoneIsHeld) {
    // The time has to be held before Init(), which looks for it when it reaches the server-time
    // step.
    K_SDK::GetServerTime::SetGetTime(1700000000);
    KSDK::Instance()->Init();
    EXPECT_FALSE(K_SDK::GetServerTime::isInit()) << "a held time starts no synchronisation";
}

// Hook orders: each runs the start-up once and leaves one "K_SDK".
class StartHookOrder : public testing_support::SdkWorld,
                       public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(StartHookOrder, CreatesTheSdkOnceAndStartsItOnce) {
    // These two remember which hooks took part, because the cool-down and the platform expected at
    // the end depend on them.
    bool sdkInit = false, registered = false;
    for (const std::string& hook : GetParam()) {
        if (hook == "register") {
            MaxAdSDKRegister::OnBeforeSceneLoadRuntimeMethod();
            registered = true;
        } else if (hook == "sdkinit") {
            SDK_Init::SDKInit();
            sdkInit = true;
        } else if (hook == "channel") {
            EXPECT_EQ(KSDK::ChannelName(), "GooglePlay");
        } else if (hook == "timemgr") {
            Kestrel::Core::TimeMgr::Instance();
        } else if (hook == "init") {
            KSDK::Instance()->Init();
        }
        // A frame passes after each hook, so whatever it put off has a chance to run before the
        // next one.
        Step();
    }
    size_t roots = 0;
    // The comparison adds 1 for each root of that name, so a duplicate object would give 2.
    for (auto* root : player().AllRoots()) roots += root->name() == "K_SDK";
    EXPECT_EQ(roots, 1u);
    EXPECT_EQ(engine::FindObjectsOfType<KSDK>().size(), 1u);
    EXPECT_TRUE(KSDK::Instance()->gameObject()->IsKeptAcrossLoads());
    size_t inits = 0;
    // The start-up line is counted over the whole log, which shows a repeated start even if its
    // effects cancel out.
    for (auto& line : log().lines()) inits += line.text == "===KSDK init";
    EXPECT_EQ(inits, 1u);
    EXPECT_EQ(platform::AnalyticsSdk::Get().startCalls(), 1);
    EXPECT_EQ(K_SDK::EventCenter::ListenerCount("PlayVideoName"), 1u);
    // SDKInit() sets 360 wherever it stands in the order. The order without it, timemgr_init_init,
    // keeps 5.
    EXPECT_EQ(AdManager::Instance()->waitTime, sdkInit ? 360.f : 5.f) << "the cool-down length; its time left counts down";
    // Registering counts whether it comes before or after the start, as the first two orders show.
    EXPECT_EQ(K_SDK::Platform::GetPlatformEnum(), registered ? K_SDK::PlatformEnum::IOS_GP : K_SDK::PlatformEnum::JVT);
}

INSTANTIATE_TEST_SUITE_P(Orders, StartHookOrder,
                         ::testing::Values(std::vector<std::string>{"register", "sdkinit"},
                                           std::vector<std::string>{"sdkinit", "register"},
                                           std::vector<std::string>{"sdkinit", "sdkinit"},
                                           std::vector<std::string>{"channel", "register", "sdkinit", "register"},
                                           std::vector<std::string>{"timemgr", "init", "init"}),
                         [](const auto& info) {
                             // Builds names such as "register_sdkinit". GoogleTest needs them to
                             // be unique, so two identical orders cannot be listed.
                             std::string name;
                             for (auto& hook : info.param) name += (name.empty() ? "" : "_") + hook;
                             return name;
                         });

TEST_F(KSDKTest, ReadingTheChannelNameFirstCreatesTheKeptSdkObject) {
    EXPECT_EQ(engine::GameObject::Find("K_SDK"), nullptr);
    KSDK::ChannelName();
    engine::GameObject* sdk = engine::GameObject::Find("K_SDK");
    ASSERT_NE(sdk, nullptr);
    EXPECT_NE(sdk->GetComponent<KSDK>(), nullptr);
    // Loads an empty scene. Finding the same pointer afterwards shows that the object was kept,
    // not made again.
    player().LoadScene([] {});
    EXPECT_EQ(engine::GameObject::Find("K_SDK"), sdk);
}

TEST_F(KSDKTest, AKsdkAlreadyInTheSceneIsAdoptedAndKept) {
    engine::GameObject* holder = engine::GameObject::Create("SceneSdk");
    // The component is placed before the first Instance() call, which then has to take it over
    // instead of creating a "K_SDK" object of its own.
    KSDK* placed = holder->AddComponent<KSDK>();
    EXPECT_EQ(KSDK::Instance(), placed);
    EXPECT_EQ(holder->GetComponents<KSDK>().size(), 1u);
    EXPECT_EQ(engine::GameObject::Find("K_SDK"), nullptr);
    player().LoadScene([] {});
    EXPECT_EQ(KSDK::Instance(), placed);
    EXPECT_FALSE(placed->IsDestroyed());
}

// --- The long-lived tasks.

TEST_F(KSDKTest, PlayTimeGrowsByFiveAtOnceAndEveryFiveSecondsAndStopsWithTime) {
    // Creating the SDK object is enough to start the play-time task; Init() is not called here.
    KSDK::Instance();
    auto total = [] { return Kestrel::Core::UserData::GetData().gameTotalTime; };
    EXPECT_EQ(total(), 0);
    Step();
    EXPECT_EQ(total(), 5) << "the first step comes with the first frame";
    struct Mark {
        double at;  // seconds since the first frame
        int expected;
    };
    // The marks count from the first frame, so the loop steps only the difference: 4.9 s, then 0.2
    // s, then 4.8 s. Each pair lies just before and just after a five-second boundary. At 180.1 s
    // there have been the first addition and 36 more, which makes 37 times 5, or 185.
    double now = 0;
    for (Mark m : {Mark{4.9, 5}, Mark{5.1, 10}, Mark{9.9, 10}, Mark{10.1, 15}, Mark{180.1, 185}}) {
        StepSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(total(), m.expected) << "at " << m.at << " s";
    }
    // Parses the record anew instead of using the one that total() reads, so it shows what was
    // saved.
    auto reread = Kestrel::Core::UserData::ParseData();
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(reread->gameTotalTime, 185) << "each step rewrites the user record";

    // With the time scale at zero frames still pass, but the wait between two additions never
    // ends.
    engine::Time::SetTimeScale(0);
    StepSeconds(60);
    EXPECT_EQ(total(), 185) << "game time stopped";
}

TEST_F(KSDKTest, NetworkCheckShowsNothingWhileItsSwitchIsOffOrTheNetworkIsUp) {
    KSDK* sdk = KSDK::Instance();
    // First half: the network is down but the switch is off. 30 s is far beyond the first check,
    // which comes after 3 s.
    SetNetwork(false);
    StepSeconds(30);
    EXPECT_TRUE(native().alerts().empty());
    sdk->StartNetWorkCheck = true;
    // Second half: the network is back before another frame runs, so no check sees the switch on
    // and the network down together.
    SetNetwork(true);
    StepSeconds(30);
    EXPECT_TRUE(native().alerts().empty());
}

// A system language and the alert texts it should bring. French stands for the languages without
// texts of their own, which get the English ones.
struct AlertTexts {
    engine::SystemLanguage language;
    std::string title, message, button;
};
// GoogleTest finds this function by its name and uses it to describe the parameter in its output.
void PrintTo(const AlertTexts& c, std::ostream* os) {
    *os << "language " << static_cast<int>(c.language) << ": \"" << c.title << "\", button \"" << c.button << "\"";
}

// The alert appears once per run, so each language needs a world of its own, which a parameterised
// test provides.
class NetworkAlert : public testing_support::SdkWorld, public ::testing::WithParamInterface<AlertTexts> {};

TEST_P(NetworkAlert, ShowsOnceInTheSystemLanguageAndItsButtonQuits) {
    const AlertTexts& texts = GetParam();
    engine::Application::SetSystemLanguage(texts.language);
    // Reading the instance creates the SDK object and starts its checks; the switch and the lost
    // network are both in place before the first frame.
    KSDK::Instance()->StartNetWorkCheck = true;
    SetNetwork(false);
    // The alert must be absent at 2.9 s and present at 3.1 s.
    StepSeconds(2.9);
    EXPECT_TRUE(native().alerts().empty()) << "the first check comes after 3 s";
    StepSeconds(0.2);
    // Fatal if the count is wrong, because the first alert is read right below.
    ASSERT_EQ(native().alerts().size(), 1u);
    const auto& alert = native().alerts()[0];
    EXPECT_EQ(alert.title, texts.title);
    EXPECT_EQ(alert.message, texts.message);
    EXPECT_EQ(alert.oneButton, texts.button);
    // There is no second button, which is why the answer "2" further down must do nothing.
    EXPECT_EQ(alert.twoButton, "");
    StepSeconds(30);
    EXPECT_EQ(native().alerts().size(), 1u) << "once per run";

    // The native side reports the pressed button by its number, as text. Only "1" belongs to a
    // button of this alert, and it quits the game.
    platform::AppUtils::SendMessage("K_SDK", "AlertCallBack", "2");
    Step();
    EXPECT_FALSE(player().quitRequested()) << "there is no second action";
    platform::AppUtils::SendMessage("K_SDK", "AlertCallBack", "1");
    Step();
    EXPECT_TRUE(player().quitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, NetworkAlert,
    ::testing::Values(
        AlertTexts{engine::SystemLanguage::ChineseTraditional, "网络错误",
                   "请打开网络后重启游戏，独立游戏不易，广告是我们唯一的收入来源，还请支持与理解，谢谢！", "退出游戏"},
        AlertTexts{engine::SystemLanguage::Japanese, "ネットワークエラー",
                   "ネットを開けってゲームを再開してください、ゲームの開発をサポートしてありがとうございます。",
                   "クローズ"},
        AlertTexts{engine::SystemLanguage::French, "Network error",
                   "Please enable network and try again, indie game development is not easy, please understand and "
                   "support us!",
                   "Exit"}),
    [](const auto& info) { return std::string(info.index == 0 ? "Chinese" : info.index == 1 ? "Japanese" : "Other"); });

TEST_F(KSDKTest, BackKeyReleaseReachesTheAdvertExitOncePerRelease) {
    using engine::Input;
    using engine::KeyCode;
    KSDK::Instance()->Init();
    Step();
    // Stands in for an advert provider and counts the exit calls that reach it.
    struct ExitSpy : AdBase {
        int exits = 0;
        void OnExitGame() override { ++exits; }
    };
    auto spy = std::make_shared<ExitSpy>();
    // Init() has to come first, since the advert manager is created during start-up. Test and
    // controller share the spy, so the count can still be read here.
    AdManager::Instance()->AdCtr()->RegisterAd(K_SDK::ADTYPE::A_Admob, spy);
    Input::PushKey(KeyCode::Escape, true);
    // The key is held over two frames, which must not count as a release.
    Step(2);
    EXPECT_EQ(spy->exits, 0) << "pressing is not enough";
    Input::PushKey(KeyCode::Escape, false);
    EXPECT_EQ(spy->exits, 0) << "seen in the next frame";
    Step();
    EXPECT_EQ(spy->exits, 1);
    // The release is seen in one frame only; three more frames add nothing.
    Step(3);
    EXPECT_EQ(spy->exits, 1) << "a release is an edge of one frame";
    // Pressed and released before the same frame: the release still counts. Letting go of Return
    // does not, so the count goes from 1 to 2 and not to 3.
    Input::PushKey(KeyCode::Escape, true);
    Input::PushKey(KeyCode::Escape, false);
    Input::PushKey(KeyCode::Return, false);
    Step();
    EXPECT_EQ(spy->exits, 2);
}

// --- Native messages to "K_SDK".

TEST_F(KSDKTest, NativeMessagesReachTheirHandlers) {
    KSDK* sdk = KSDK::Instance();
    std::vector<std::string> answers;
    int privacy = 0;
    std::vector<std::pair<bool, std::string>> unzips;
    sdk->OnAlertCallBack = [&](const std::string& a) { answers.push_back(a); };
    sdk->OnPrivacyCall = [&] { ++privacy; };
    sdk->OnUnZipCallBack = [&](bool ok, const std::string& text) { unzips.emplace_back(ok, text); };
    std::vector<std::string> idfaEvents;
    int owner = 0;
    K_SDK::EventCenter::AddEvent(&owner, K_SDK::EventCenterName::IDFA, [&](const std::any& arg) {
        // The event has to carry a std::string; with another type, such as a const char*, this
        // cast would throw.
        idfaEvents.push_back(std::any_cast<std::string>(arg));
    });

    const std::string id = "AB12CD34-0000-1111-2222-333344445555";
    // Five messages are queued and then delivered by a single Step(). The unzip answer arrives as
    // text, where "1" becomes true and "0" becomes false.
    for (auto [method, arg] : std::vector<std::pair<std::string, std::string>>{{"AlertCallBack", "2"},
                                                                               {"PrivacyCall", ""},
                                                                               {"IdafCallBack", id},
                                                                               {"UnZipCallBack", "1"},
                                                                               {"UnZipCallBack", "0"}})
        platform::AppUtils::SendMessage("K_SDK", method, arg);
    Step();
    EXPECT_EQ(answers, std::vector<std::string>{"2"});
    EXPECT_EQ(privacy, 1);
    // The consent is also stored in the preferences, besides calling the handler.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GamePrivacyOk", 0), 1);
    EXPECT_TRUE(log().Contains("=====同意了隐私协议========", LogLevel::Info));
    EXPECT_EQ(*K_SDK::Tools::IOSADFA, id);
    EXPECT_EQ(idfaEvents, std::vector<std::string>{id});
    // Searches each line for the complete id, so a shortened form in the log would pass.
    for (auto& line : log().lines()) EXPECT_EQ(line.text.find(id), std::string::npos) << "the id is never logged whole";
    EXPECT_EQ(unzips, (std::vector<std::pair<bool, std::string>>{{true, ""}, {false, ""}}));
    // Removed before idfaEvents goes out of scope, because the listener refers to it.
    K_SDK::EventCenter::RemoveEvent(&owner);
}

TEST_F(KSDKTest, TheAdvertisingIdIsNotLoggedOutsideDeveloperBuilds) {
    // Overrides the build settings before the SDK object exists, so the message below is handled
    // with db at 0.
    engine::Resources::SetOverride("BuildSet", R"({"db":0})");
    KSDK::Instance();
    platform::AppUtils::SendMessage("K_SDK", "IdafCallBack", "SECRET-ID");
    Step();
    // The id is still stored; only the log line is left out.
    EXPECT_EQ(*K_SDK::Tools::IOSADFA, "SECRET-ID");
    EXPECT_FALSE(log().ContainsAny("==IOS IDFA:"));
}

TEST_F(KSDKTest, MessagesWithoutAHandlerSetDoNothing) {
    KSDK::Instance();
    // Calling an unset std::function throws, so the SDK has to look before it calls each of these
    // three.
    for (const char* method : {"AlertCallBack", "PrivacyCall", "UnZipCallBack"})
        platform::AppUtils::SendMessage("K_SDK", method, "1");
    Step();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GamePrivacyOk", 0), 1) << "the fixed step of the privacy message still runs";
}

TEST_F(KSDKTest, MessagesSentFromAnotherThreadArriveOnTheMainThreadInOrder) {
    KSDK* sdk = KSDK::Instance();
    // Compared inside the handler to learn on which thread it runs.
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> received;
    bool offMain = false;
    sdk->OnAlertCallBack = [&](const std::string& a) {
        received.push_back(a);
        // Adds up over all the messages, so a single call on the wrong thread is enough to fail
        // the test.
        offMain |= std::this_thread::get_id() != mainThread;
    };
    std::thread sender([] {
        for (int i = 0; i < 200; ++i) platform::AppUtils::SendMessage("K_SDK", "AlertCallBack", std::to_string(i));
    });
    // Joined before anything is checked, so all 200 messages are queued by then, and received is
    // read without a race.
    sender.join();
    EXPECT_TRUE(received.empty()) << "nothing runs on the sender's thread";
    Step();
    // Fatal on a wrong count, because the loop below indexes all 200 entries.
    ASSERT_EQ(received.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(received[i], std::to_string(i));
    EXPECT_FALSE(offMain);
}

TEST_F(KSDKTest, AMessageToAMissingObjectOrMethodIsLoggedAndDropped) {
    KSDK::Instance();
    // Two ways to miss: no object of that name, and an existing object without such a method. Both
    // are found out when the message is delivered, so the log is checked after the step.
    platform::AppUtils::SendMessage("Nowhere", "AlertCallBack", "1");
    platform::AppUtils::SendMessage("K_SDK", "NoSuchMethod", "1");
    Step();
    EXPECT_TRUE(log().ContainsAny("found no object Nowhere"));
    EXPECT_TRUE(log().ContainsAny("NoSuchMethod has no receiver on K_SDK"));
}

// --- Web pages and languages.

TEST_F(KSDKTest, WebPagesOpenThroughTheNativeViewOnADeviceAndTheEngineInTheEditor) {
    KSDK::Instance()->ShowWeb("https://example.invalid/terms");
    ASSERT_EQ(native().webPages().size(), 1u);
    EXPECT_EQ(native().webPages().back(), "https://example.invalid/terms");
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
    KSDK::Instance()->ShowWeb("https://example.invalid/privacy");
    // The count is still 1 from the device case, so the editor's page did not go to the native
    // view as well.
    EXPECT_EQ(native().webPages().size(), 1u);
    EXPECT_EQ(engine::Application::lastOpenedUrl(), "https://example.invalid/privacy");
}

TEST_F(KSDKTest, LanguageNumbers) {
    using L = engine::SystemLanguage;
    // The three Chinese settings share the number 1 and Japanese has 6. Korean gets the same
    // number as English, 2, so a language without a number of its own is treated as English.
    for (auto [language, number] : std::vector<std::pair<L, int>>{{L::Chinese, 1},
                                                                  {L::ChineseSimplified, 1},
                                                                  {L::ChineseTraditional, 1},
                                                                  {L::Japanese, 6},
                                                                  {L::English, 2},
                                                                  {L::Korean, 2}}) {
        engine::Application::SetSystemLanguage(language);
        EXPECT_EQ(KSDK::GetNowLanguage(), number);
    }
    EXPECT_TRUE(KSDK::CheckSupportASTC());
}

}  // namespace
