/*
 * Fills the developer panel's test page with a label, a text input and buttons, each filed under a
 * slash-separated path. Tables pair button names with function pointers, and loops turn them into
 * buttons. Most buttons call static harness methods, while the cloud-save ones need a live
 * component, which is found or made at each press. What the callbacks need after Init returns is
 * captured by value or held through a shared pointer.
 */
#include "devtools/harness/HarnessPage.h"

#include "devtools/harness/AuthenticationTest.h"
#include "devtools/harness/CosTest.h"
#include "devtools/harness/Dev2UITester.h"
#include "devtools/harness/K_SDK_Test.h"
#include "engine/core/GameObject.h"

#include <memory>

void HarnessPage::Init() {
    using K_SDK::Test;
    // The label takes a function, not a string, so it can read the message current at the time of
    // the call.
    AddLabel("SDK/消息", [] { return Test::Shown(); });
    // With no text element bound, messages go to the label above and the log.
    AddDelegateButton("SDK/Start", [] { Test::Start(nullptr); });
    const std::pair<const char*, void (*)()> sdk[] = {
        {"ShowBanner", &Test::Btn_ShowBanner},
        {"HideBanner", &Test::Btn_HideBanner},
        {"ShowInter", &Test::Btn_ShowInter},
        {"ShowCubeAd", &Test::Btn_ShowCubeAd},
        {"HideCubeAd", &Test::Btn_HideCubeAd},
        {"ShowRewardAd", &Test::Btn_ShowRewardAd},
        {"VungleRewardAd", &Test::Btn_VungleRewardAd},
        {"ShowFeedAd", &Test::Btn_ShowFeedAd},
        {"HideFeedAd", &Test::Btn_HideFeedAd},
        {"IsNotificationOpen", &Test::Btn_IsNotificationOpen},
        {"OpenNotificationSetting", &Test::Btn_OpenNotificationSetting},
        {"loginEvent", &Test::Btn_loginEvent},
        {"updateLevelEvent", &Test::Btn_updateLevelEvent},
        {"questEvent", &Test::Btn_questEvent},
        {"checkoutEvent", &Test::Btn_checkoutEvent},
        {"purchaseEvent", &Test::Btn_purchaseEvent},
        {"EventV3", &Test::Btn_EventV3},
    };
    for (auto [name, action] : sdk) AddDelegateButton(std::string("SDK/") + name, action);
    // Capturing i by value gives each button its own number; a reference would dangle once the
    // loop ends. The range 0 to 13 matches the cases in Btn_GDTActionTrack.
    for (int i = 0; i <= 13; ++i)
        AddDelegateButton("SDK/GDTActionTrack/" + std::to_string(i), [i] { Test::Btn_GDTActionTrack(i); });
    AddDelegateButton("面板/Dev2UITester", [] { Kestrel::Develope::Dev2UITester::StartTest(); });

    // The cloud-save harness lives on a scene object of its own, as in its test scene.
    auto cos = [] {
        // The object and its component are looked up before being made, so repeated presses reuse
        // them instead of adding duplicates.
        engine::GameObject* go = engine::GameObject::Find("CosTest");
        if (!go) go = engine::GameObject::Create("CosTest");
        CosTest* test = go->GetComponent<CosTest>();
        return test ? test : go->AddComponent<CosTest>();
    };
    // The press only makes sure the component exists; the setup itself is in CosTest::Start.
    AddDelegateButton("云存档/Start", [cos] { cos(); });
    const std::pair<const char*, void (CosTest::*)()> cloud[] = {
        {"HeadData", &CosTest::Btn_HeadData}, {"PutData", &CosTest::Btn_PutData},
        {"PutLog", &CosTest::Btn_PutLog},     {"GetData", &CosTest::Btn_GetData},
    };
    // Plain pairs: clang 14 lets no lambda capture a structured binding.
    for (const auto& entry : cloud)
        AddDelegateButton(std::string("云存档/") + entry.first, [cos, action = entry.second] { (cos()->*action)(); });

    using Kestrel::Authentication::AuthenticationTest;
    using Kestrel::Authentication::AuthenticationTest2;
    // The input handler and the test-case buttons outlive this local, so they share ownership of
    // one string. It stays empty until something is typed.
    auto code = std::make_shared<std::string>();
    AddInput("实名/testCode", [code](const std::string& text) { *code = text; });
    const std::pair<const char*, void (*)(const std::string&)> cases[] = {
        {"testcase01", &AuthenticationTest::testcase01}, {"testcase02", &AuthenticationTest::testcase02},
        {"testcase03", &AuthenticationTest::testcase03}, {"testcase04", &AuthenticationTest::testcase04},
        {"testcase05", &AuthenticationTest::testcase05}, {"testcase06", &AuthenticationTest::testcase06},
        {"testcase07", &AuthenticationTest::testcase07}, {"testcase08", &AuthenticationTest::testcase08},
    };
    // The string is read at the press, not here: typing "abc" and then pressing testcase04 ends in
    // Query(0, "abc").
    for (const auto& entry : cases)
        AddDelegateButton(std::string("实名/") + entry.first, [code, action = entry.second] { action(*code); });
    const std::pair<const char*, void (*)()> fixed[] = {
        {"GetIdCard", &AuthenticationTest2::GetIdCard},
        {"QueryIdCard", &AuthenticationTest2::QueryIdCard},
        {"LoginReport", &AuthenticationTest2::LoginReport},
        {"OutReport", &AuthenticationTest2::OutReport},
    };
    for (auto [name, action] : fixed) AddDelegateButton(std::string("实名2/") + name, action);
}
