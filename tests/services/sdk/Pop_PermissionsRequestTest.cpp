/*
 * Drives the permission pop-up inside a started game with simulated taps and checks what it leaves
 * behind. The fixture opens the pop-up under the UI root, steps the game so it can appear, and
 * counts runs of the close action. Results are read from the pop-up's static instance, the object
 * tree, the log, the stored preferences and the calls recorded by the native side. Tests that need
 * refused permissions set them before opening, because the pop-up sorts the names when it opens.
 * The last test leaves the game out and parses the description table directly.
 */
#include <gtest/gtest.h>

#include "services/auth/AuthenticationToast.h"
#include "services/auth/Authentication_Flow.h"

#include <filesystem>

#include "engine/bundle/PngCodec.h"
#include "engine/core/FileIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Permission.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/frontend/HeadlessFrontend.h"
#include "foundation/core/Log.h"
#include "game/ui/UIRoot.h"
#include "platform/native/AppUtils.h"
#include "services/auth/AuthData.h"
#include "services/sdk/PermissionCfg.h"
#include "services/sdk/Pop_PermissionsRequest.h"
#include "tests/game/GameWorld.h"

namespace {

constexpr const char* kWrite = "android.permission.WRITE_EXTERNAL_STORAGE";
constexpr const char* kRead = "android.permission.READ_EXTERNAL_STORAGE";
constexpr const char* kPhone = "android.permission.READ_PHONE_STATE";
constexpr const char* kNotice = "android.permission.POST_NOTIFICATIONS";
constexpr const char* kInternet = "android.permission.INTERNET";  // no description in the table

// The pop-up over the running game, driven through the real input path.
class PermissionsPop : public testing_support::GameWorld {
protected:
    // The native side is reset before the game starts, so recorded requests and web pages belong
    // to this test alone. A failed assertion here keeps the test body from running.
    void SetUp() override {
        GameWorld::SetUp();
        platform::AppUtils::Reset();
        ASSERT_TRUE(StartGame());
    }
    // The close action captures the fixture, so each test can tell whether and how often it ran.
    // The two steps give the pop-up its frames before anything is tapped or read.
    void Open(const std::vector<std::string>& names) {
        Pop_PermissionsRequest::IfNeedOpen(names, UIRoot::Instance->get()->gameObject(), [this] { ++closed; });
        Step(2);
    }
    // An empty argument gives the path of the pop-up itself. Otherwise the argument is appended,
    // so "Panel/Btn_Refuse" becomes the UI root's path, then
    // Pop_PermissionsRequest/Panel/Btn_Refuse.
    std::string Path(const std::string& below) const {
        return UIRoot::Instance->get()->gameObject()->Path() + "/Pop_PermissionsRequest" + (below.empty() ? "" : "/" + below);
    }
    // Walks from the pop-up to Panel and then to the named child, and gives false as soon as one
    // is not found. The final check covers the parents too, so an active child under an inactive
    // panel counts as not shown.
    bool Shown(const std::string& below) const {
        auto* go = engine::GameObject::Find("Pop_PermissionsRequest");
        if (!go) return false;
        for (const auto& part : {std::string("Panel"), below}) {
            go = go->FindChild(part);
            if (!go) return false;
        }
        return go->activeInHierarchy();
    }
    // Gives 0 when no pop-up exists as well as when it has no rows, so tests check the instance
    // before they rely on a count.
    size_t Rows() const {
        auto* pop = Pop_PermissionsRequest::instance();
        return pop ? pop->solPermissionCells.size() : 0;
    }
    int closed = 0;
};

// The close action has to run once even though no pop-up is built, since the caller waits for it
// to carry on.
TEST_F(PermissionsPop, AgreedBeforeRunsTheCloseActionAndShowsNothing) {
    AuthData::SaveAgreement();
    Open({kWrite});
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Pop_PermissionsRequest::instance(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Pop_PermissionsRequest"), nullptr);
}

// Neither name was marked as not granted, so there is nothing to ask for. The player must still
// agree: the tap stores the agreement and closes the pop-up, but makes no native request.
TEST_F(PermissionsPop, AllGrantedShowsTheEmptyPanelAndAgreeRequestsNothing) {
    Open({kWrite, kPhone});
    ASSERT_NE(Pop_PermissionsRequest::instance(), nullptr);
    EXPECT_TRUE(Shown("Tran_Empty"));
    EXPECT_FALSE(Shown("Tran_Permission"));
    EXPECT_EQ(Rows(), 0u);
    ASSERT_TRUE(Tap(Path("Panel/Btn_Permissions")));
    Step(2);
    EXPECT_EQ(engine::PlayerPrefs::GetString("IsAgreement", ""), "1");
    EXPECT_TRUE(platform::AppUtils::Get().permissionRequests().empty());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Pop_PermissionsRequest::instance(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Pop_PermissionsRequest"), nullptr);
}

TEST_F(PermissionsPop, NamesSharingAnItemMakeOneRowAndAreRequestedTogether) {
    engine::Permission::SetNotGranted({kWrite, kRead, kInternet, kPhone});
    Open({kWrite, "", kInternet, kRead, kNotice, kPhone});
    auto* pop = Pop_PermissionsRequest::instance();
    ASSERT_NE(pop, nullptr);
    // Six names go in and three come out: the empty one is dropped, the notification one is
    // already granted, and the internet one has no description. The order of the input is kept.
    EXPECT_EQ(pop->waiteRequest, (std::vector<std::string>{kWrite, kRead, kPhone}));
    EXPECT_EQ(Rows(), 2u);  // storage (two names) and device
    EXPECT_TRUE(Shown("Tran_Permission"));
    EXPECT_FALSE(Shown("Tran_Empty"));
    EXPECT_TRUE(log().Contains(std::string("=====>PermissionsRequest:需要请求权限[") + kInternet + "]", engine::LogLevel::Info));
    EXPECT_TRUE(log().Contains(kInternet, engine::LogLevel::Warning));  // undescribed: named, not requested
    ASSERT_TRUE(Tap(Path("Panel/Btn_Permissions")));
    Step(2);
    // The three names go to the native side as one request joined by commas, not as three
    // requests.
    EXPECT_EQ(platform::AppUtils::Get().permissionRequests(),
              (std::vector<std::string>{std::string(kWrite) + "," + kRead + "," + kPhone}));
    EXPECT_EQ(closed, 1);
}

TEST_F(PermissionsPop, RefuseShowsTheMessageAndStays) {
    // Under the flow's root, whose toasts carry the message.
    Authentication_Flow::Init(nullptr, false, "");
    // The root is asked for after Init, and the pop-up is then opened below it instead of below
    // the UI root. That is why the tap builds its path from this root and not with Path().
    engine::GameObject* flowRoot = Authentication_Flow::RootTransform();
    ASSERT_TRUE(flowRoot);
    Pop_PermissionsRequest::IfNeedOpen({kWrite}, flowRoot, [this] { ++closed; });
    Step(2);
    ASSERT_TRUE(Tap(flowRoot->Path() + "/Pop_PermissionsRequest/Panel/Btn_Refuse"));
    Step(2);
    std::vector<std::string> toasts;
    // Toasts are gathered from all roots, and those without a text field are skipped. Comparing
    // the whole list proves that exactly one message appeared.
    for (engine::GameObject* root : engine::Player::Current()->AllRoots())
        for (auto* t : root->GetComponentsInChildren<AuthenticationToast>())
            if (t->m_FloatingText) toasts.push_back(t->m_FloatingText->text);
    EXPECT_EQ(toasts, std::vector<std::string>{"须同意才能进入游戏"});
    EXPECT_NE(Pop_PermissionsRequest::instance(), nullptr);
    EXPECT_FALSE(AuthData::IsAgreement());
    EXPECT_EQ(closed, 0);
}

// The tap count is a running total, so the second case adds one tap and the third adds five. Four
// taps leave logging off, the fifth turns it on and the tenth turns it off again, with the stored
// preference following each time.
TEST_F(PermissionsPop, FifthTapOnTheTitleFlipsForcedLogging) {
    Open({kWrite});
    struct Case {
        int taps;
        bool on;
    };
    int done = 0;
    for (Case c : {Case{4, false}, Case{5, true}, Case{10, false}}) {
        for (; done < c.taps; ++done) ASSERT_TRUE(Tap(Path("Panel/LogSwitch")));
        EXPECT_EQ(Log::ForceOpenLog(), c.on) << c.taps << " taps";
        EXPECT_EQ(engine::PlayerPrefs::GetInt("ForceOpenLog", 0), c.on ? 1 : 0);
    }
}

// The second call neither replaces the first pop-up nor runs its action early. One tap on the
// agree button then completes both calls, so the second needs no tap of its own.
TEST_F(PermissionsPop, ASecondOpenWaitsForTheFirstToClose) {
    Open({kWrite});
    int second = 0;
    Pop_PermissionsRequest::IfNeedOpen({kPhone}, UIRoot::Instance->get()->gameObject(), [&] { ++second; });
    Step(2);
    EXPECT_EQ(second, 0);
    ASSERT_TRUE(Tap(Path("Panel/Btn_Permissions")));
    Step(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(PermissionsPop, PermissionAnswersEndThePopUpWhenNoneIsLeft) {
    engine::Permission::SetNotGranted({kWrite, kPhone});
    Open({kWrite, kPhone});
    auto* pop = Pop_PermissionsRequest::instance();
    ASSERT_NE(pop, nullptr);
    ASSERT_TRUE(pop->permissionCallbacks);
    // Answers are fed straight into the callbacks, with no tap and no step. After this one the
    // phone permission is still unanswered, so the pop-up must stay.
    pop->permissionCallbacks->onPermissionGranted(kWrite);
    EXPECT_EQ(closed, 0);
    // A final denial counts as an answer just as a grant does. It is noted in den, and since no
    // name is left the close action runs inside this very call.
    pop->permissionCallbacks->onPermissionDeniedAndDontAskAgain(kPhone);
    EXPECT_EQ(pop->den, std::vector<std::string>{kPhone});
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Pop_PermissionsRequest::instance(), nullptr);
}

TEST_F(PermissionsPop, LinksOpenTheBuildRecordsPages) {
    Open({kWrite});
    ASSERT_TRUE(Tap(Path("Panel/Links/BtnTerms")));
    ASSERT_TRUE(Tap(Path("Panel/Links/BtnPrivacy")));
    EXPECT_TRUE(log().Contains("点击 用户协议 按钮", engine::LogLevel::Info));
    EXPECT_TRUE(log().Contains("点击 隐私政策 按钮", engine::LogLevel::Info));
    // Pages are recorded in the order of the taps, so swapped buttons would fail here as well.
    EXPECT_EQ(platform::AppUtils::Get().webPages(),
              (std::vector<std::string>{"https://example.invalid/terms", "https://example.invalid/privacy"}));
}

TEST_F(PermissionsPop, ScreenshotOfThePopUp) {
    engine::Permission::SetNotGranted({kWrite, kRead, kPhone, kNotice});
    Open({kWrite, kRead, kPhone, kNotice});
    Step(5);
    std::filesystem::create_directories(testing_support::BuildDir() + "/screenshots");
    std::string path = testing_support::BuildDir() + "/screenshots/Pop_PermissionsRequest.png", error;
    engine::HeadlessFrontend headless;
    ASSERT_TRUE(headless.SaveScreenshot(path, error)) << error;
    // The picture is read back from disk and decoded, which shows that a complete PNG was written.
    // Its contents are not compared with anything.
    auto bytes = engine::ReadFile(path);
    ASSERT_TRUE(bytes);
    engine::PngImage png;
    ASSERT_TRUE(engine::DecodePng(*bytes, png, error)) << error;
    EXPECT_GT(png.width, 0);
}

// The table: every text in seven languages, every icon drawn, each described name found.
TEST(PermissionCfgTable, EveryLanguageReadsAndEveryIconLoads) {
    testing_support::TempDir dir;
    // The root must be set before the table is loaded, because no game start has done it for this
    // test.
    engine::Resources::SetRoot(testing_support::BuildDir() + "/app/Resources");
    auto text = engine::Resources::LoadText("Cfg/PermissionCfg");
    ASSERT_TRUE(text);
    // The same text is parsed once for each language column, so a gap in one language is reported
    // with the id of the text concerned.
    for (size_t column = 0; column < 7; ++column) {
        std::string error;
        auto cfg = PermissionCfg::Parse(*text, column, error);
        ASSERT_TRUE(cfg) << error;
        for (const auto& [id, value] : cfg->texts) EXPECT_FALSE(value.empty()) << id;
        for (const auto& item : cfg->permissionItems) {
            EXPECT_TRUE(item.icon) << item.name;
            EXPECT_NE(cfg->Find(item.permission.at(0)), nullptr);
        }
        // Compares pointers, not contents: both storage names must lead to the same item, which is
        // what lets the pop-up merge them into one row.
        EXPECT_EQ(cfg->Find(kWrite), cfg->Find(kRead));
        EXPECT_EQ(cfg->Find(kInternet), nullptr);
    }
    std::string error;
    // Column 0 does exist in this row, yet the parse must fail. Bad input is reported by an empty
    // result and not by an exception.
    EXPECT_FALSE(PermissionCfg::Parse(R"({"permissionItems":[],"texts":{"a":["only one"]}})", 0, error));
    EXPECT_FALSE(PermissionCfg::Parse("not json", 0, error));
}

}  // namespace
