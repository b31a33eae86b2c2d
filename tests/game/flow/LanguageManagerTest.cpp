/*
 * Checks how the game picks, stores and cycles its language and how the texts on screen follow. A
 * table test covers the mapping from system language to the game's number. LanguageTest then
 * starts the whole game with a chosen system language, and with stored settings where a test needs
 * them, and reads labels by their path in the object tree. A change of language passes from the
 * stored setting through LanguageManager to the RefreshLanguage notification, on which bound texts
 * fetch their text again.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/TouchScript.h"
#include "engine/ui/Text.h"
#include "foundation/core/NotificationCenter.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/LanguageManager.h"
#include "game/ui/LanguageText.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Setting.h"
#include "game/windows/Window_Start.h"
#include "tests/game/GameWorld.h"

namespace {

using engine::SystemLanguage;
using testing_support::GameWorld;

struct SystemCase {
    // Becomes part of the gtest test name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* name;
    SystemLanguage system;
    int language;
};

class SystemLanguageChoice : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SystemLanguageChoice, MapsToTheGamesNumber) {
    EXPECT_EQ(LanguageManager::FromSystemLanguage(GetParam().system), GetParam().language);
}

// Several system languages share a number: the three Chinese values give 1, while Spanish and an
// unknown language play in English as 2.
INSTANTIATE_TEST_SUITE_P(Table, SystemLanguageChoice,
                         ::testing::Values(SystemCase{"ChineseTraditional", SystemLanguage::ChineseTraditional, 1},
                                           SystemCase{"ChineseSimplified", SystemLanguage::ChineseSimplified, 1},
                                           SystemCase{"Chinese", SystemLanguage::Chinese, 1},
                                           SystemCase{"Spanish", SystemLanguage::Spanish, 2},
                                           SystemCase{"English", SystemLanguage::English, 2},
                                           SystemCase{"German", SystemLanguage::German, 3},
                                           SystemCase{"Russian", SystemLanguage::Russian, 4},
                                           SystemCase{"French", SystemLanguage::French, 5},
                                           SystemCase{"Japanese", SystemLanguage::Japanese, 6},
                                           SystemCase{"Korean", SystemLanguage::Korean, 7},
                                           SystemCase{"Unknown", SystemLanguage::Unknown, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

class LanguageTest : public GameWorld {
protected:
    // Writes the settings before the game starts, because the start is what reads them; without
    // settings the test is a first start. It returns a bool because gtest's ASSERT macros work
    // only in functions returning void, so the caller has to assert the result.
    bool Begin(SystemLanguage system, const std::string& settings = "") {
        engine::Application::SetSystemLanguage(system);
        if (!settings.empty()) WriteDataFile("Setting", SettingText(settings));
        if (!StartGame()) return false;
        Step(2);  // the layouts' texts refresh when they start
        return true;
    }
    std::string Label(const std::string& path) {
        auto* g = engine::TouchScript::FindPath(path);
        auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    const std::string kStartLabel = "UIRoot/WindowDown/Window_Start/BtnStart/Label";
};

TEST_F(LanguageTest, FirstStartChoosesAndSavesTheSystemLanguage) {
    ASSERT_TRUE(Begin(SystemLanguage::ChineseTraditional));
    EXPECT_EQ(GameDataManager::GetSetttingData("Language", ""), "1");
    EXPECT_EQ(Label(kStartLabel), "开始游戏");
    EXPECT_EQ(Window<Window_Start>(WindowName::Window_Start)->m_TitleImage->sprite->name, "Logo_Cn");
}

TEST_F(LanguageTest, ADamagedChoiceIsChosenAgain) {
    // The stored "9" lies outside 1 to 7, so the system language is used as on a first start, and
    // Korean gives 7.
    ASSERT_TRUE(Begin(SystemLanguage::Korean, R"({"keys":["SaveInstallTime","Language"],"values":["1","9"]})"));
    EXPECT_EQ(GameDataManager::GetSetttingData("Language", ""), "7");
    EXPECT_EQ(Label(kStartLabel), "시작하기");
}

// The button walks 1..7 and back to 1; every open text follows at once.
TEST_F(LanguageTest, TheLanguageButtonCyclesAndRefreshesOpenTexts) {
    // The stored 6 wins over the English system language, so the game opens in Japanese.
    ASSERT_TRUE(Begin(SystemLanguage::English, R"({"keys":["SaveInstallTime","Language"],"values":["1","6"]})"));
    EXPECT_EQ(Label(kStartLabel), "スタート");
    ASSERT_TRUE(Tap("UIRoot/WindowDown/Window_Start/BtnSetting"));
    auto* setting = Window<Window_Setting>(WindowName::Window_Setting);
    EXPECT_EQ(setting->m_LanguageText->text, "日本語");
    EXPECT_EQ(setting->m_TitleText->text, "設定");

    // From 6 to 7. The settings window and the start window behind it must both change without
    // being opened again.
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Setting/Panel/LanguageBg"));
    EXPECT_EQ(GameDataManager::Language(), 7);
    EXPECT_EQ(setting->m_LanguageText->text, "한국어");
    EXPECT_EQ(setting->m_SoundTitleText->text, "사운드");
    EXPECT_EQ(Label(kStartLabel), "시작하기");
    // The background is fitted to the new language name with 50 units to spare, so its width has
    // to be worked out after the text has changed.
    EXPECT_FLOAT_EQ(setting->m_LanguageBgTrans->sizeDelta().x, setting->m_LanguageText->preferredWidth() + 50);

    // 7 is the last language, so this tap wraps round to 1.
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Setting/Panel/LanguageBg"));
    EXPECT_EQ(GameDataManager::Language(), 1);
    EXPECT_EQ(SettingFile().find(R"("Language")") != std::string::npos, true);
    EXPECT_EQ(Label(kStartLabel), "开始游戏");
    auto* title = Window<Window_Start>(WindowName::Window_Start);
    EXPECT_EQ(title->m_MissionName->text, "林间小屋");
    EXPECT_EQ(title->m_TitleImage->sprite->name, "Logo_Cn");
    // The title picture takes the size of the sprite it now shows, so a logo with other
    // proportions is not stretched.
    EXPECT_EQ(title->m_TitleImage->rectTransform()->sizeDelta(),
              (engine::Vector2{title->m_TitleImage->sprite->rect.width, title->m_TitleImage->sprite->rect.height}));

    // From 1 to 2, which also swaps the logo back from the Chinese one.
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Setting/Panel/LanguageBg"));
    EXPECT_EQ(title->m_TitleImage->sprite->name, "logo_EN");
    EXPECT_EQ(Label(kStartLabel), "Play");
}

// With no stored choice the cycle starts from the language shown, never from the id column.
TEST_F(LanguageTest, TheCycleFromNoChoiceStartsAtTheShownLanguage) {
    ASSERT_TRUE(Begin(SystemLanguage::German));
    // Removes the stored choice while the game is running, so Language() answers -1 although
    // German is still on screen. Counting on from -1 would give 0, the id column; counting from
    // the shown 3 gives 4, Russian.
    GameDataManager::m_SettingDic->Remove("Language");
    ASSERT_EQ(GameDataManager::Language(), -1);
    EXPECT_EQ(LanguageManager::CurrentLanguage(), 3);
    auto* setting = WindowManager::Instance()->OpenWindow<Window_Setting>(WindowName::Window_Setting);
    setting->Btn_LanguageClick();
    EXPECT_EQ(GameDataManager::Language(), 4);
    EXPECT_EQ(setting->m_LanguageText->text, "Русский");
}

TEST_F(LanguageTest, UnknownIdsAndShortRowsGiveEmptyTexts) {
    ASSERT_TRUE(Begin(SystemLanguage::English));
    auto lm = LanguageManager::Instance();
    ExpectError("ID = nope Language Not Found");
    EXPECT_EQ(lm->GetText("nope"), "");
    // Column 0 of a row is its id and columns 1 to 7 are the languages. In the second table column
    // 8 is a number kept in m_ChatManDic: "c1" has 2 there, while the short row "c2" gets 0. Row
    // "1" ends before the English column and gives an empty text, and the row without columns must
    // do no harm.
    lm->ReadTables(R"({"Infos":[{"Texts":["1","a"]},{"Texts":[]}]})",
                   R"({"Infos":[{"Texts":["c1","zh","en","de","ru","fr","ja","ko","2"]},{"Texts":["c2","zh","en"]}]})");
    EXPECT_EQ(lm->GetText("1"), "") << "a row without the column";
    EXPECT_EQ(lm->GetText("c1"), "en");
    EXPECT_EQ(GameDataManager::m_ChatManDic->at("c1"), 2);
    EXPECT_EQ(GameDataManager::m_ChatManDic->at("c2"), 0);
    // Two errors are expected: one for the table that does not parse, and one for the lookup of
    // c1, which is now unknown because the earlier rows are not kept.
    ExpectError("table LanguageText does not parse");
    ExpectError("ID = c1 Language Not Found");
    lm->ReadTables("{not json", "");
    EXPECT_EQ(lm->GetText("c1"), "");
}

// A bound text refreshes when it starts, on each enable and on the notification, and stops
// listening once destroyed.
TEST_F(LanguageTest, BoundTextsRefreshUntilDestroyed) {
    ASSERT_TRUE(Begin(SystemLanguage::English));
    auto& centre = Kestrel::SDK::NotificationCenter::Instance();
    // The game's own windows listen too, so the test compares with this starting count instead of
    // a fixed number.
    const size_t listeners = centre.ObserverCount(Kestrel::SDK::NotificationName::RefreshLanguage);
    auto* parent = (*UIRoot::Instance)->m_WindowPanels[1]->gameObject();
    auto* rt = engine::RectTransform::Create("Bound", parent);
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    // Hidden before the LanguageText is added, so that the component cannot start until the test
    // shows the object. That also leaves time to set its key.
    rt->gameObject()->SetActive(false);
    auto* bound = rt->gameObject()->AddComponent<LanguageText>();
    bound->m_LanguageKey = "121";
    Step(2);
    EXPECT_EQ(text->text, "") << "an object that starts hidden binds when first shown";
    EXPECT_EQ(centre.ObserverCount(Kestrel::SDK::NotificationName::RefreshLanguage), listeners);

    rt->gameObject()->SetActive(true);
    Step(1);
    EXPECT_EQ(text->text, "Shop");
    EXPECT_EQ(centre.ObserverCount(Kestrel::SDK::NotificationName::RefreshLanguage), listeners + 1);

    // The language number and the manager's own refresh come first, because a bound text fetches
    // its text while the notification is being sent.
    GameDataManager::SetLanguage(5);
    LanguageManager::Instance()->GetLanguageInfo();
    centre.DoNotificationCenter(Kestrel::SDK::NotificationName::RefreshLanguage);
    EXPECT_EQ(text->text, "Boutique");

    // The wrong text proves that enabling fetches it again. No step follows, so the refresh has to
    // happen within SetActive itself.
    text->text = "stale";
    rt->gameObject()->SetActive(false);
    rt->gameObject()->SetActive(true);
    EXPECT_EQ(text->text, "Boutique");

    // The destruction is complete after the next step, and only then is the count compared. The
    // last notification would reach a dead object if the text were still registered.
    engine::GameObject::Destroy(rt->gameObject());
    Step(1);
    EXPECT_EQ(centre.ObserverCount(Kestrel::SDK::NotificationName::RefreshLanguage), listeners);
    centre.DoNotificationCenter(Kestrel::SDK::NotificationName::RefreshLanguage);
}

}  // namespace
