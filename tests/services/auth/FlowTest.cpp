#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/Player.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/frontend/OffscreenRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/TouchScript.h"
#include "engine/ui/Text.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/storage/UserData.h"
#include "game/flow/LanguageManager.h"
#include "game/ui/LanguageText.h"
#include "platform/identity/TapTapLogin.h"
#include "services/auth/AuthData.h"
#include "services/auth/Authentication_Flow.h"
#include "services/auth/AuthenticationRoot.h"
#include "services/auth/AuthenticationToast.h"
#include "services/auth/Pop_AgeTip.h"
#include "services/auth/Pop_AlreadyRegister.h"
#include "services/auth/Pop_Authentication.h"
#include "services/auth/Pop_NonageTip.h"
#include "services/auth/TapTap.h"
#include "services/sdk/KSDKSetting.h"
#include "services/sdk/NativeMessages.h"
#include "services/sdk/Pop_PermissionsRequest.h"
#include "services/sdk/Tools.h"
#include "tests/services/auth/AuthGameWorld.h"

using Kestrel::Authentication::AuthenticationAsset;
using Kestrel::Core::UserData;
using testing_support::FakeMakerServices;
using testing_support::FakeRealNameGateway;
using Answer = FakeRealNameGateway::Answer;

namespace {

constexpr const char* kName = "张三";
// Birth date 1990-03-07, so the holder is 35 at the fixture's date and counts as an adult.
constexpr const char* kId = "110101199003074477";
constexpr const char* kRoot = "AuthenticationRoot";
// Ends in a slash so that a field or button name can be appended directly. Where that name is a
// literal, the callers wrap this in std::string first, as two char pointers cannot be added.
constexpr const char* kForm = "AuthenticationRoot/Pop_Authentication/Panel/";

class FlowTest : public testing_support::AuthGameWorld {
protected:
    // The base set-up runs first because the clocks and the calendar belong to the world it
    // builds. A fatal failure inside it returns from that function alone, so Started() is asserted
    // here to keep a test body from running in a half-built world.
    void SetUp() override {
        AuthGameWorld::SetUp();
        ASSERT_TRUE(Started());
        SetDeviceNow(1758371400);  // 2025-09-20
        SetServerNow(1758371400);  // a Saturday, 20:30 in Shanghai
        maker.ServeCalendar({}, {});
        *AuthenticationAsset::hasMediationSdk = false;
    }
    // Gives null both for a missing object and for an object without a Text, so a caller that
    // dereferences the result directly has to assert first that the path is there.
    engine::Text* TextAt(const std::string& path) {
        auto* go = engine::TouchScript::FindPath(path);
        return go ? go->GetComponent<engine::Text>() : nullptr;
    }
    // Being in the scene is not enough: an object under an inactive parent counts as not shown.
    bool Shown(const std::string& path) {
        auto* go = engine::TouchScript::FindPath(path);
        return go && go->activeInHierarchy();
    }
    // Types into a field as a player would: tap it, type, the next tap elsewhere commits.
    void Type(const std::string& field, const std::string& text) {
        ASSERT_TRUE(Tap(kForm + field));
        engine::Input::PushText(text);
        Step();
    }
    // The order matters, because a field commits on the next tap elsewhere: the tap on the number
    // field commits the name, and the tap on the button commits the number before the submit reads
    // it. The ASSERT in here ends this helper, not the test that called it.
    void FillAndSubmit(const std::string& name, const std::string& id) {
        Type("Inpt_Name", name);
        Type("Inpt_IDnumber", id);
        ASSERT_TRUE(Tap(std::string(kForm) + "Btn_IDcheck"));
    }
    // Searches from each root object, so a toast is found wherever it hangs, also outside the
    // authentication root. Toasts without a text component are left out.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (engine::GameObject* root : engine::Player::Current()->AllRoots())
            for (auto* t : root->GetComponentsInChildren<AuthenticationToast>())
                if (t->m_FloatingText) out.push_back(t->m_FloatingText->text);
        return out;
    }
    // A skip raised here leaves just this helper. The calling test runs on without the picture, is
    // reported as skipped, and still fails if a later check fails.
    void Screenshot(const std::string& name) {
        std::string error;
        auto offscreen = engine::OffscreenRenderer::Create(engine::Screen::width(), engine::Screen::height(), error);
        if (!offscreen) GTEST_SKIP() << error;
        offscreen->DrawFrame();
        std::filesystem::create_directories(testing_support::BuildDir() + "/screenshots");
        ASSERT_TRUE(engine::WritePngFile(testing_support::BuildDir() + "/screenshots/" + name + ".png",
                                         offscreen->Capture(), error))
            << error;
        // The pop-up's panel is drawn in the middle, over the dimmed title screen.
        engine::Color centre = offscreen->PixelAt(offscreen->width() / 2, offscreen->height() / 2);
        // Guards against an empty or merely dimmed frame: a centre pixel of 0.2 in each channel
        // sums to 0.6 and fails, one of 0.5 sums to 1.5 and passes.
        EXPECT_GT(centre.r + centre.g + centre.b, 1.0f) << name;
    }
};

// --- Age tip, from the title's button ---

TEST_F(FlowTest, AgeTipOpensFromTheTitleAndKnowRemovesTheRoot) {
    ASSERT_TRUE(Tap("UIRoot/WindowDown/Window_Start/BtnAgeTip"));
    Step(2);
    ASSERT_TRUE(Shown("AuthenticationRoot/Pop_AgeTip"));
    engine::Text* text = TextAt("AuthenticationRoot/Pop_AgeTip/Panel/Content");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, LanguageManager::Instance()->GetText("3102"));
    // The root's mask takes the touches meant for the title below.
    ASSERT_TRUE(Tap("AuthenticationRoot/Pop_AgeTip/Panel/Btn_Know"));
    Step(2);
    // The whole root has to go, not just the tip, or its mask would go on taking the title's
    // touches. The second tap on the title button below relies on that.
    EXPECT_EQ(Find(kRoot), nullptr);
    EXPECT_TRUE(Tap("UIRoot/WindowDown/Window_Start/BtnAgeTip"));  // again, on a new root
    Step(2);
    EXPECT_TRUE(Shown("AuthenticationRoot/Pop_AgeTip"));
}

TEST_F(FlowTest, TwoAgeTipsShareOneRootAndGoTogether) {
    Authentication_Flow::OpenAgeTip("");
    Authentication_Flow::OpenAgeTip("第二条");
    Step(2);
    engine::GameObject* root = Find(kRoot);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetComponentsInChildren<Pop_AgeTip>().size(), 2u);
    // The given text stays, the template's text is kept for the empty one.
    auto tips = root->GetComponentsInChildren<Pop_AgeTip>();
    EXPECT_EQ(tips[0]->m_Text->text, LanguageManager::Instance()->GetText("3102"));
    EXPECT_EQ(tips[1]->m_Text->text, "第二条");
    // Both tips have the same path, so the tap is aimed at a screen point and lands on whichever
    // button lies on top there.
    TapAt(ScreenPointOf("AuthenticationRoot/Pop_AgeTip/Panel/Btn_Know"));  // the upper tip takes it
    Step(2);
    EXPECT_EQ(Find(kRoot), nullptr);
    // Looked up apart from the root, so that a tip left behind elsewhere in the scene would be
    // noticed. One tap has to clear both.
    EXPECT_EQ(Find("Pop_AgeTip"), nullptr);
}

TEST_F(FlowTest, EveryPopUpTemplateLoadsAndHasItsTextsInSevenLanguages) {
    auto table = nlohmann::json::parse(
        engine::ReadFile(testing_support::SourceDir() + "/content/bundles/gamedatas/LanguageText.json").value_or(""));
    std::map<std::string, std::vector<std::string>> texts;
    // The first text of a row serves as its key, the same string a LanguageText carries in
    // m_LanguageKey. If two rows share a key, the later one replaces the earlier.
    for (const auto& row : table["Infos"]) texts[row["Texts"][0]] = row["Texts"].get<std::vector<std::string>>();
    for (const char* name : {"AuthenticationRoot", "Pop_AgeTip", "Pop_Authentication", "Pop_AlreadyRegister",
                             "Pop_NonageTip", "FloatingToast"}) {
        std::string path = std::string("Prefab/") + name;
        engine::GameObject* copy = Authentication_Flow::Instantiate(path, nullptr);
        ASSERT_TRUE(copy) << path;
        // The copy must keep the template's plain name, without any suffix for clones, because
        // lookups such as AuthenticationRoot/Pop_AgeTip go by name.
        EXPECT_EQ(copy->name(), name);
        for (auto* bound : copy->GetComponentsInChildren<LanguageText>(true)) {
            auto row = texts.find(bound->m_LanguageKey);
            ASSERT_NE(row, texts.end()) << path << " " << bound->m_LanguageKey;
            // Eight entries are the key itself plus the seven languages.
            ASSERT_EQ(row->second.size(), 8u) << bound->m_LanguageKey;
            for (const auto& text : row->second) EXPECT_FALSE(text.empty()) << bound->m_LanguageKey;
        }
        engine::GameObject::Destroy(copy);
    }
}

// --- The ID number check ---

TEST_F(FlowTest, IdNumberFormatFollowsTheNationalRule) {
    struct Case {
        const char* id;
        bool valid;
    };
    // The last character is a checksum over the first 17. For the first case the weighted digits
    // add up to 214, and 214 mod 11 is 5, which maps to 7, so an ending of 77 passes and 78 does
    // not. For the third the sum is 321, the remainder is 2, and that maps to X.
    const std::vector<Case> cases = {
        {"110101199003074477", true},
        {"110101199003074478", false},   // wrong check character
        {"44030519851120888X", true},
        {"44030519851120888x", true},    // lower-case x counts alike
        {"100101199003074477", false},   // province 10
        {"990101199003074477", false},   // province 99
        {"110101199902301234", false},   // 30 February
        {"11010119900307447", false},    // 17 characters
        {"1101011990030744771", false},  // 19 characters
        {"11010A199003074477", false},   // a letter in the first 17
        {"１１０１０１１９９００３０７４４７７", false},  // full-width digits
        {"010101199003074477", false},   // leading zero
    };
    for (const auto& c : cases) EXPECT_EQ(Pop_Authentication::CheckChinaIDCardNumberFormat(c.id), c.valid) << c.id;
    // A failure is logged without the whole number.
    EXPECT_TRUE(log().ContainsAny("CheckChinaIDCardNumber 身份证校验失败  号码:1101**************CausdBy:"));
    // Uses the number of the wrong-check-character case, which is sure to have gone through the
    // failure path. The log may show its first four digits followed by stars, but not the full
    // text.
    for (const auto& line : log().lines()) EXPECT_EQ(line.text.find("110101199003074478"), std::string::npos);
}

// --- Re-confirm of a stored identity ---

TEST_F(FlowTest, StoredIdentityIsReconfirmedMasked) {
    // Name and number are both needed for the re-confirm prompt. With the name alone the flow
    // opens the empty form, as NameWithoutIdIsNoStoredIdentity shows.
    UserData::SetIDName(kName);
    UserData::SetIDNumber(kId);
    bool ended = false;
    Authentication_Flow::CheckIsAuthentication([&] { ended = true; });
    Step(2);
    ASSERT_TRUE(Shown("AuthenticationRoot/Pop_AlreadyRegister"));
    // The mask keeps the first character of the name and the first four digits of the number,
    // which is enough for players to recognise themselves.
    EXPECT_EQ(TextAt("AuthenticationRoot/Pop_AlreadyRegister/Panel/cardID")->text,
              "姓名:张* \n身份证:1101**************");
    Screenshot("auth_reconfirm");
    ASSERT_TRUE(Tap("AuthenticationRoot/Pop_AlreadyRegister/Panel/Btn_Know"));
    ASSERT_TRUE(WaitWall([&] { return ended; }));
    // Confirming copies the full values, not the masked ones on screen, into PlayerPrefs and sets
    // the success mark.
    EXPECT_EQ(engine::PlayerPrefs::GetString("AuthenticationName"), kName);
    EXPECT_EQ(engine::PlayerPrefs::GetString("AuthenticationIdNumber"), kId);
    EXPECT_EQ(engine::PlayerPrefs::GetString("AuthenticationSuc"), "1");
    EXPECT_EQ(Find("Pop_AlreadyRegister"), nullptr);
}

TEST_F(FlowTest, CancelOnReconfirmGoesToTheForm) {
    UserData::SetIDName(kName);
    UserData::SetIDNumber(kId);
    Authentication_Flow::CheckIsAuthentication();
    Step(2);
    ASSERT_TRUE(Tap("AuthenticationRoot/Pop_AlreadyRegister/Panel/Btn_Cancel"));
    Step(2);
    EXPECT_TRUE(Shown("AuthenticationRoot/Pop_Authentication"));
    // The form replaces the re-confirm prompt; the two must not be stacked on the root.
    EXPECT_EQ(Find("Pop_AlreadyRegister"), nullptr);
}

TEST_F(FlowTest, NameWithoutIdIsNoStoredIdentity) {
    UserData::SetIDName(kName);
    Authentication_Flow::CheckIsAuthentication();
    Step(2);
    EXPECT_TRUE(Shown("AuthenticationRoot/Pop_Authentication"));
    EXPECT_EQ(Find("Pop_AlreadyRegister"), nullptr);
}

TEST_F(FlowTest, AStoredTokenClosesTheFormAtOnce) {
    engine::PlayerPrefs::SetString("AuthenticationPi", "pi-1");
    bool closed = false;
    Pop_Authentication::IfNeedOpen(Authentication_Flow::RootTransform(), [&] { closed = true; }, true);
    // Checked without a Step in between, so the callback has to run inside IfNeedOpen itself,
    // before it returns.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Pop_Authentication::instance);
}

// --- The form against the fake gateway ---

TEST_F(FlowTest, VerifiedIdentityIsSavedAndTheFlowEnds) {
    gateway.Script(FakeRealNameGateway::kCheck, {Answer::Verified});
    bool ended = false;
    Authentication_Flow::ShowAuthenticationPop([&] { ended = true; }, true);
    Step(2);
    ASSERT_TRUE(Shown("AuthenticationRoot/Pop_Authentication"));
    Type("Inpt_Name", kName);
    Type("Inpt_IDnumber", kId);
    Screenshot("auth_form");
    ASSERT_TRUE(Tap(std::string(kForm) + "Btn_IDcheck"));
    ASSERT_TRUE(WaitWall([&] { return ended; }));
    auto seen = gateway.Requests(FakeRealNameGateway::kCheck);
    // Exactly one request: an exchange that succeeds must not be repeated, unlike the failed one
    // in the polling test, which is sent twice.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].problems, std::vector<std::string>{});
    // Compared as text, so the order of the fields and the absence of spaces count as well. The ai
    // field is the MD5 of the ID number, which ties it to the person without being a second stored
    // value.
    EXPECT_EQ(seen[0].plaintext, std::string(R"({"name":"张三","idNum":")") + kId + R"(","ai":")" +
                                     K_SDK::Tools::md5(kId) + R"("})");
    EXPECT_EQ(engine::PlayerPrefs::GetString("AuthenticationPi"), "1fffbjzos82bs9cnyj1dna7d6d29zg4esnh99u");
    EXPECT_EQ(engine::PlayerPrefs::GetString("AuthenticationName"), kName);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("AuthenticationSuc"));
    // A missing file is read as an empty object, so the lookups below fall back to their defaults
    // and fail as ordinary expectations instead of throwing.
    auto record = nlohmann::json::parse(engine::ReadFile(UserData::FilePath()).value_or("{}"), nullptr, false);
    EXPECT_EQ(record.value("idName", ""), kName);
    EXPECT_EQ(record.value("idNumber", ""), kId);
    EXPECT_EQ(record.value("tkId", ""), K_SDK::Tools::GetTkID());
    EXPECT_TRUE(log().ContainsAny("Cos 还未 初始化!"));  // the upload asked for
    EXPECT_FALSE(platform::AppUtils::Get().loadingShown());
    // Counted as well as checked for visibility, because a second hide would leave the same
    // visible state and go unnoticed.
    EXPECT_EQ(platform::AppUtils::Get().calls("hideProgressDialog"), 1);
    EXPECT_EQ(Find(kRoot), nullptr);
    // Runs at the end, when the whole exchange has been logged. The number, the name and the
    // returned token must not appear in any line, whatever its level.
    for (const auto& line : log().lines())
        for (const std::string& personal : {std::string(kId), std::string(kName), std::string("1fffbjzos82bs9cnyj1dna7d6d29zg4esnh99u")})
            EXPECT_EQ(line.text.find(personal), std::string::npos) << line.text;
}

// One scripted exchange and its expected outcome. The check and query lists are the gateway's
// answers in order, and the last one repeats: a single Pending in query answers ten queries.
struct PollCase {
    const char* name;
    std::vector<Answer> check;
    std::vector<Answer> query;
    size_t checks;  // at the gateway: a failed exchange is sent twice
    size_t queries;
    const char* toast;  // "" when it ends verified
};

// Each case submits the form once and then walks the polling chain round by round, moving game
// time by hand, so that both the number of queries and the wait before each of them are checked.
TEST_F(FlowTest, PendingChecksArePolledAtMostTenTimes) {
    const std::vector<PollCase> cases = {
        {"pending then verified", {Answer::Pending}, {Answer::Pending, Answer::Verified}, 1, 2, ""},
        {"pending ten times", {Answer::Pending}, {Answer::Pending}, 1, 10, "实名认证失败,请检查姓名与身份证号"},
        {"failed", {Answer::Failed}, {Answer::Verified}, 1, 0, "实名认证失败,请检查姓名与身份证号码 \r\n Code:0"},
        {"refused", {Answer::Refused}, {Answer::Verified}, 1, 0, "实名认证失败,请检查姓名与身份证号码 \r\n Code:1001"},
        {"network", {Answer::Error500}, {Answer::Verified}, 2, 0, "实名认证失败,请检查您的网络 \r\n Code:-1"},
    };
    for (const auto& c : cases) {
        // Removes the token and the identity that a verified case has saved, so that the next case
        // begins as a player who is not yet verified.
        engine::PlayerPrefs::DeleteAll();
        // A new gateway for each case starts its hit counts at zero. Its address changes too, so
        // the asset is overridden with it and reset before the form opens.
        FakeRealNameGateway fake(testing_support::kTestKey, testing_support::kTestAppId, testing_support::kTestBizId);
        engine::Resources::SetOverride("AuthenticationAsset", nlohmann::json{{"appID", testing_support::kTestAppId},
                                                                             {"secretKey", testing_support::kTestKey},
                                                                             {"bizId", testing_support::kTestBizId},
                                                                             {"checkUrl", fake.Base()},
                                                                             {"queryUrl", fake.Base()},
                                                                             {"allowPlainHttp", true}}
                                                                  .dump());
        AuthenticationAsset::ResetForTests();
        *AuthenticationAsset::hasMediationSdk = false;
        fake.Script(FakeRealNameGateway::kCheck, c.check);
        fake.Script(FakeRealNameGateway::kQuery, c.query);
        bool ended = false;
        Authentication_Flow::ShowAuthenticationPop([&] { ended = true; }, false);
        Step(2);
        ASSERT_TRUE(Pop_Authentication::instance) << c.name;
        auto pendingLines = [&] {
            size_t n = 0;
            // The comparison adds 1 for each log line that reports a polling attempt and 0 for the
            // others.
            for (const auto& line : log().lines()) n += line.text.find("次查询认证结果") != std::string::npos;
            return n;
        };
        // Counted before the submit: the check's answer may already be in by the next line.
        const size_t startLines = pendingLines();
        FillAndSubmit(kName, kId);
        // Taken right after the submit, with no extra frame, so the form must turn busy within the
        // tap itself. The second tap below depends on it: were the form still idle, the count of
        // checks at the end would be too high.
        Pop_Authentication* form = Pop_Authentication::instance.get();
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isBusy()) << c.name;
        // A second submit while the chain runs sends nothing.
        ASSERT_TRUE(Tap(std::string(kForm) + "Btn_IDcheck"));
        clock().SetStep(0);  // scaled time stands still while the sockets answer
        // Settled means verified, form gone, or form idle again after a failure. The null test has
        // to stand before isBusy, since the form may vanish between two polls.
        auto settled = [&] { return ended || !Pop_Authentication::instance || !Pop_Authentication::instance->isBusy(); };
        // With one pending check and the queries Pending, Verified, round 0 sends query 1, round 1
        // sends query 2 and round 2 finds the flow settled: two queries. Ten pending queries
        // settle in round 10, so the limit of 12 leaves room to notice an extra one.
        for (size_t round = 0; round < 12; ++round) {
            ASSERT_TRUE(WaitWall([&] { return settled() || pendingLines() > startLines + round; })) << c.name;
            if (settled()) break;
            // A pending answer: the next query waits 0.5 s of game time.
            clock().SetStep(0.1);
            // Four steps of 0.1 make 0.4 s, just short of the 0.5 s wait. The clock is then
            // stopped and 30 ms of real time pass, so that a query sent too early would have time
            // to reach the gateway and be counted.
            Step(4);
            clock().SetStep(0);
            testing_support::StepForWallClock(player(), std::chrono::milliseconds(30));
            EXPECT_EQ(fake.Hits(FakeRealNameGateway::kQuery), round) << c.name << " round " << round;
            clock().SetStep(0.1);
            // Two more steps bring the total to 0.6 s, past the wait, and exactly one further
            // query must arrive.
            Step(2);
            clock().SetStep(0);
            ASSERT_TRUE(WaitWall([&] { return fake.Hits(FakeRealNameGateway::kQuery) == round + 1; }))
                << c.name << " round " << round;
        }
        // Back to the usual frame length, so that the remaining frames and the next case do not
        // run on a stopped clock.
        clock().SetStep(1.0 / 60);
        Step(2);
        EXPECT_EQ(fake.Hits(FakeRealNameGateway::kCheck), c.checks) << c.name;
        EXPECT_EQ(fake.Hits(FakeRealNameGateway::kQuery), c.queries) << c.name;
        // Covers the repeated sends and the queries too, not just the first check.
        for (const auto& r : fake.Requests()) EXPECT_EQ(r.problems, std::vector<std::string>{}) << c.name;
        EXPECT_FALSE(platform::AppUtils::Get().loadingShown()) << c.name;
        if (std::string(c.toast).empty()) {
            EXPECT_TRUE(ended) << c.name;
        } else {
            EXPECT_FALSE(ended) << c.name;
            auto toasts = Toasts();
            EXPECT_NE(std::find(toasts.begin(), toasts.end(), c.toast), toasts.end()) << c.name;
            ASSERT_TRUE(Pop_Authentication::instance) << c.name;
            EXPECT_FALSE(Pop_Authentication::instance->isBusy()) << c.name;  // the player may try again
        }
        // The form has to be gone before this round's gateway goes out of scope and before the
        // next case opens its own.
        Authentication_Flow::DestroyRoot(true);
        Step(2);
    }
}

TEST_F(FlowTest, AnAnswerAfterTheFormIsGoneDoesNothing) {
    gateway.Script(FakeRealNameGateway::kCheck, {Answer::Verified});
    Authentication_Flow::ShowAuthenticationPop(nullptr, false);
    Step(2);
    FillAndSubmit(kName, kId);
    Authentication_Flow::DestroyRoot(true);
    Step(2);
    // Proves that the request really left before the form was destroyed; without this the test
    // would pass with nothing sent at all. The 100 ms that follow give the answer time to come
    // back.
    ASSERT_TRUE(WaitWall([&] { return gateway.Hits(FakeRealNameGateway::kCheck) == 1; }));
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("AuthenticationPi"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("AuthenticationSuc"));
    EXPECT_EQ(Find(kRoot), nullptr);
}

TEST_F(FlowTest, DeveloperButtonsFillTheTestIdentities) {
    Authentication_Flow::ShowAuthenticationPop(nullptr, false);
    Step(2);
    ASSERT_TRUE(K_SDK::Tools::IsDev());
    ASSERT_TRUE(Tap(std::string(kForm) + "Btn_Test未成年"));
    Pop_Authentication* form = Pop_Authentication::instance.get();
    ASSERT_TRUE(form);
    // Born 2010-06-15, which makes the holder 15 at the fixture's date.
    EXPECT_EQ(form->idNumber, "110101201006159994");
    EXPECT_LT(Pop_NonageTip::CalculateAge(form->idNumber), 18);
    ASSERT_TRUE(Tap(std::string(kForm) + "Btn_Test成年"));
    EXPECT_GE(Pop_NonageTip::CalculateAge(form->idNumber), 18);
    // The field on screen and the form's own value must agree, or the player would submit
    // something other than what is shown.
    EXPECT_EQ(form->Inpt_IDnumber->text(), form->idNumber);
}

// --- Shortcuts and the privacy step ---

TEST_F(FlowTest, SkipChannelsAndTheMediationBuildSaveThePlaceholder) {
    struct Case {
        const char* name;
        bool mediation;
        const char* channel;
    };
    // Two cases skip the form because of the channel name. The third uses another channel name
    // with the mediation flag on, so there the flag has to cause the skip.
    for (const Case& c : {Case{"Vivo", false, "Vivo"}, Case{"M233", false, "M233"}, Case{"mediation", true, "GooglePlay"}}) {
        engine::PlayerPrefs::DeleteAll();
        *AuthenticationAsset::hasMediationSdk = c.mediation;
        engine::Resources::SetOverride("KSDK/KSDKSetting", nlohmann::json{{"channelName", c.channel}}.dump());
        // Called after the override and before the flow starts, so that the flow does not work
        // with the channel of the previous case.
        K_SDK::KSDKSetting::GetChannelName(true);
        bool ended = false;
        Authentication_Flow::ShowAuthenticationPop([&] { ended = true; }, true);
        Step(2);
        EXPECT_TRUE(ended) << c.name;
        EXPECT_FALSE(Pop_Authentication::instance) << c.name;
        EXPECT_EQ(engine::PlayerPrefs::GetString("AuthenticationName"), "TapTap实名") << c.name;
        // The placeholder number has to stand up to the same format check as a typed one, and to
        // give an adult's age.
        EXPECT_TRUE(Pop_Authentication::CheckChinaIDCardNumberFormat(engine::PlayerPrefs::GetString("AuthenticationIdNumber")));
        EXPECT_GE(AuthData::CalculateAge(), 18) << c.name;
        EXPECT_FALSE(AuthData::IsAgreement()) << c.name;  // no consent without the player
        EXPECT_EQ(Find(kRoot), nullptr) << c.name;
    }
}

TEST_F(FlowTest, ConsentIsNeverStoredWithoutThePlayer) {
    for (bool mediation : {true, false}) {
        engine::PlayerPrefs::DeleteAll();
        *AuthenticationAsset::hasMediationSdk = mediation;
        bool ended = false;
        Authentication_Flow::ShowPrivacyPop([&] { ended = true; }, false);
        Step(2);
        EXPECT_FALSE(ended);
        EXPECT_FALSE(AuthData::IsAgreement());
        // Stricter than IsAgreement being false: not even a refusal may be written before the
        // player has answered.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsAgreement"));
        // The consent pop-up waits for the player.
        ASSERT_TRUE(Pop_PermissionsRequest::instance());
        EXPECT_TRUE(Pop_PermissionsRequest::instance()->gameObject()->activeInHierarchy());
        Authentication_Flow::DestroyRoot(true);
        Step(2);
    }
    // Agreed earlier: on Android the step ends and the root goes.
    *AuthenticationAsset::hasMediationSdk = false;
    AuthData::SaveAgreement();
    bool ended = false;
    Authentication_Flow::ShowPrivacyPop([&] { ended = true; }, false);
    Step(2);
    EXPECT_TRUE(ended);
    EXPECT_EQ(Find(kRoot), nullptr);
}

// --- TapTap ---

TEST_F(FlowTest, TapTapAnswersDecideTheStep) {
    K_SDK::NativeMessages::ConnectNativeSide();
    platform::AppUtils::Get().SetInstalledApps({"com.taptap"});
    auto& taptap = platform::TapTapLogin::Get();
    ASSERT_TRUE(TapTap::Instance()->TapTapInit("client-1"));
    EXPECT_EQ(taptap.calls(), std::vector<std::string>{"TapTapInit(client-1)"});

    // 9002 twice, then 500: the check is asked again, then the step ends before the placeholder.
    taptap.SetAntiAnswers({"9002", "9002", "500"});
    // savedFirst starts as true so that the check below passes only if the callback ran and found
    // no success mark yet. The placeholder name is read afterwards and must be there by then.
    bool ended = false, savedFirst = true;
    Authentication_Flow::ShowAuthenticationPop(
        [&] {
            ended = true;
            savedFirst = engine::PlayerPrefs::HasKey("AuthenticationSuc");
        },
        true);
    ASSERT_TRUE(WaitWall([&] { return ended; }));
    // Two calls answered 9002 and a third answered 500.
    EXPECT_EQ(taptap.count("TapTapAnti"), 3);
    EXPECT_FALSE(savedFirst);
    EXPECT_EQ(engine::PlayerPrefs::GetString("AuthenticationName"), "TapTap实名");

    // 9002 for ever: three retries, then the form.
    engine::PlayerPrefs::DeleteAll();
    taptap.SetAntiAnswers({"9002"});
    // The adapter's count runs through the whole test, so the calls of the first part are
    // subtracted. The single scripted answer repeats: the first call and three retries make four.
    int antiBefore = taptap.count("TapTapAnti");
    Authentication_Flow::ShowAuthenticationPop(nullptr, true);
    ASSERT_TRUE(WaitWall([&] { return Pop_Authentication::instance.get() != nullptr; }));
    EXPECT_EQ(taptap.count("TapTapAnti") - antiBefore, 1 + TapTap::kMaxAntiRetries);
    Authentication_Flow::DestroyRoot(true);
    Step(2);

    // Any other code: nothing happens.
    engine::PlayerPrefs::DeleteAll();
    taptap.SetAntiAnswers({"123"});
    ended = false;
    Authentication_Flow::ShowAuthenticationPop([&] { ended = true; }, true);
    // Nothing is expected to happen, so there is no condition to wait for, just a fixed stretch of
    // real time in which a wrong reaction could show.
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    EXPECT_FALSE(ended);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("AuthenticationSuc"));

    // Pause and resume reach the adapter.
    player().SetPaused(true);
    player().SetPaused(false);
    // Counted over the whole test, so opening and closing prompts earlier must not have told the
    // adapter that the player left or came back.
    EXPECT_EQ(taptap.count("leaveGame"), 1);
    EXPECT_EQ(taptap.count("enterGame"), 1);
}

TEST_F(FlowTest, TapTapIsSkippedOffAndroidAndOnSomeChannels) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(TapTap::Instance()->TapTapInit("client-1"));
    // Android is set again so that the next two refusals come from the empty client ID and the
    // failing call, not from the platform.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_FALSE(TapTap::Instance()->TapTapInit(""));
    EXPECT_TRUE(log().Contains("== TapTap ClientID is NULL", engine::LogLevel::Warning));
    platform::TapTapLogin::Get().FailMethod("TapTapInit");
    EXPECT_FALSE(TapTap::Instance()->TapTapInit("client-1"));
    EXPECT_TRUE(log().ContainsAny("初始化TapTap失败 "));
    // Three attempts but one call: the wrong platform and the empty client ID are turned away
    // before the adapter is reached.
    EXPECT_EQ(platform::TapTapLogin::Get().count("TapTapInit"), 1);
}

// --- A first start, end to end ---

TEST_F(FlowTest, FirstStartVerifiesAnAdultAndEntersTheGame) {
    // The settings download of the start hooks hands out the gateway's credentials.
    maker.server.Script(FakeMakerServices::kSettings,
                        {testing_support::ScriptedReply::Ok(FakeMakerServices::SettingsText(
                            "universal", testing_support::kTestAppId, testing_support::kTestKey,
                            testing_support::kTestBizId))});
    // The asset starts with a second set of credentials that differs from the downloaded one, so
    // the wait below can tell that the download has replaced them.
    auto asset = nlohmann::json{{"appID", testing_support::kTestAppId2}, {"secretKey", testing_support::kTestKey2},
                                {"bizId", testing_support::kTestBizId2}, {"checkUrl", gateway.Base()},
                                {"queryUrl", gateway.Base()},            {"settingsUrl", maker.Base()},
                                {"allowPlainHttp", true}};
    engine::Resources::SetOverride("AuthenticationAsset", asset.dump());
    AuthenticationAsset::ResetForTests();
    *AuthenticationAsset::hasMediationSdk = false;
    Kestrel::Authentication::Authentication::ResetForTests();
    // The hook is called by hand, after the overrides and both resets, so that it runs against
    // this test's asset. Submitting has to wait until the downloaded key is in place.
    AuthenticationAsset::OnAfterSceneLoadRuntimeMethod();
    ASSERT_TRUE(WaitWall([&] { return *Kestrel::Authentication::Authentication::secretKey == testing_support::kTestKey; }));

    Authentication_Flow::Init(nullptr, false, "");
    bool entered = false;
    Authentication_Flow::CheckIsAuthentication([&] { entered = true; });
    Step(2);
    FillAndSubmit(kName, kId);
    ASSERT_TRUE(WaitWall([&] { return entered; }));
    // An empty list of problems shows that the form used the downloaded credentials and not the
    // ones in the asset. Should no request have arrived, at(0) throws and the test fails.
    EXPECT_EQ(gateway.Requests(FakeRealNameGateway::kCheck).at(0).problems, std::vector<std::string>{});
    EXPECT_TRUE(Authentication_Flow::isAuth());
    EXPECT_FALSE(Authentication_Flow::isNonage());
    EXPECT_FALSE(Pop_NonageTip::instance);
}

TEST_F(FlowTest, FirstStartOfAMinorOutsideTheHourEndsOnTheBlock) {
    // Two days (172800 s) before the fixture's Saturday, at the same time of day. Only the
    // server's clock is moved; the device still says Saturday.
    SetServerNow(1758198600);  // a Thursday, 20:30
    gateway.Script(FakeRealNameGateway::kCheck, {Answer::Verified});
    Authentication_Flow::Init(nullptr, false, "");
    bool entered = false;
    Authentication_Flow::CheckIsAuthentication([&] { entered = true; });
    Step(2);
    FillAndSubmit("李四", "110101201006159994");
    // The block is the end point here, so it is awaited in place of the callback, which must not
    // run for a minor at this hour.
    ASSERT_TRUE(WaitWall([&] { return Pop_NonageTip::instance.get() != nullptr; }));
    EXPECT_FALSE(entered);
    // The stored value is the age: born 2010-06-15, 15 in September 2025. The default of -1 keeps
    // a missing key from looking like an age.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AuthenticationNonage", -1), 15);
    Screenshot("auth_minors_block");
}

// An ID number that fails the format check is age 0: stored as a minor's.
TEST_F(FlowTest, ABadIdNumberIsStoredAsAgeZero) {
    SetServerNow(1758198600);
    Authentication_Flow::Init(nullptr, false, "");
    Authentication_Flow::CheckIsAuthentication(nullptr);
    Step(2);
    FillAndSubmit("李四", "110101201006159990");  // its check character should be 4
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(200));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AuthenticationNonage", -1), 0);
}

}  // namespace
