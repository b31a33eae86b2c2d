/*
 * Plays chat paragraphs in the chat window of a started game and checks typing, tapping, speakers,
 * language, saving and callbacks. SetUp feeds in its own paragraphs and lines. ChargeStartChat
 * then opens one, the first line comes a frame later, and so tests step once before they click. A
 * click completes a line that is typing and otherwise moves on; moving on from the last line
 * closes the window, stores the watched flag if asked to and runs the finish callbacks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LanguageManager.h"
#include "game/windows/ComponentChargeChat.h"
#include "game/windows/Window_Chat.h"
#include "tests/game/GameWorld.h"

namespace {

using testing_support::GameWorld;
using Json = nlohmann::json;

const char* const kMask = "UIRoot/WindowMid/Window_Chat/Mask";

// Repeats whole strings, so a character of several bytes stays intact: twenty times 字 is 20 code
// points but 60 bytes.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A line: id, English text, Chinese text, speaker.
struct Line {
    std::string id, en, zh, speaker;
};

// Z has the same twenty characters in both languages, so the timing tests don't depend on the
// language chosen. Speaker 3 is the narrator, and Bad names a speaker outside 0 to 3.
const std::vector<Line>& Lines() {
    static const std::vector<Line> lines = {
        {"L0", "Hello.", "你好。", "0"},   {"L1", "Still me.", "还是我。", "0"}, {"L2", "Hi!", "嗨！", "1"},
        {"L3", "Me again.", "又是我。", "0"}, {"L4", "Wind blows.", "风吹过。", "3"}, {"L5", "Sparkle.", "闪闪。", "2"},
        {"L6", "Who?", "谁？", "1"},        {"T1", "One.", "一。", "0"},        {"T2", "Two.", "二。", "1"},
        {"Z", Repeat("字", 20), Repeat("字", 20), "3"},
        {"Bad", "Odd.", "怪。", "7"},
    };
    return lines;
}

class ChatTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_TRUE(StartGame());
        // The chapter's own opening chat, already seen, stays out of these.
        WriteDataFile("Mission1", SettingText(R"({"keys":["WatchChat1"],"values":["1"]})"));
        GameManager::Instance()->StartMission(0);
        // A paragraph is an id and its line ids joined by semicolons. Gap holds an id that has no
        // text row, and ZThenOne puts a second line behind the slow one so that advancing can be
        // told from closing.
        GameDataManager::ReadChats(
            R"({"Infos":[{"Texts":["P1","L0;L1;L2;L3;L4;L5;L6"]},{"Texts":["Two","T1;T2"]},{"Texts":["Z","Z"]},{"Texts":["ZThenOne","Z;T1"]},)"
            R"({"Texts":["Gap","T1;Nowhere;T2"]},{"Texts":["Bad","Bad"]}]})");
        UseLanguage(2);
        recorder = engine::Audio::Recorder();
        ASSERT_NE(recorder, nullptr);
    }
    void UseLanguage(int language) {
        GameDataManager::SetLanguage(language);
        Json table{{"Infos", Json::array()}};
        // Language n reads column n after the id: 1 is Chinese, 2 is English, and the speaker
        // comes last. T1 becomes
        // {"Texts":["T1","一。","One.","One.","One.","One.","One.","One.","0"]}. The English text
        // fills the other languages so that the speaker keeps its column.
        for (const Line& l : Lines()) table["Infos"].push_back({{"Texts", {l.id, l.zh, l.en, l.en, l.en, l.en, l.en, l.en, l.speaker}}});
        LanguageManager::Instance()->ReadTables(GameDataManager::TableText("LanguageText"), table.dump());
    }
    Window_Chat* Chat() { return Window<Window_Chat>(WindowName::Window_Chat); }
    size_t Plays(const std::string& clip) const {
        auto played = recorder->played();
        return static_cast<size_t>(std::count(played.begin(), played.end(), clip));
    }
    std::string Shown() { return Chat()->m_ContentText->text; }
    // Finishes the line on screen and shows the next one (or closes).
    void Next() {
        // Moves on exactly one line from either state. If the line is typing, the first click
        // completes it and the second starts the next, which is left typing. If it is already
        // complete, the first click starts the next and the second completes that one.
        Chat()->Btn_ContentClick();
        Chat()->Btn_ContentClick();
    }

    engine::SilentAudio* recorder = nullptr;
};

// The watched flag is written when a chat that was started with saving ends, and it is looked up
// on every start. That is why Two opens a second time after the unsaved run, but not after the
// saved one, even when the last start asks for no saving.
TEST_F(ChatTest, ChargeStartChatOpensOnlyUnwatchedParagraphs) {
    EXPECT_FALSE(Window_Chat::ChargeStartChat("Missing", true));
    EXPECT_FALSE(WindowManager::Instance()->HasWindow(WindowName::Window_Chat));

    ASSERT_TRUE(Window_Chat::ChargeStartChat("Two", false));
    EXPECT_TRUE(IsOpen(WindowName::Window_Chat));
    Step();
    Next();
    Next();
    EXPECT_FALSE(IsOpen(WindowName::Window_Chat));
    EXPECT_FALSE(GameDataManager::m_MissionDic->Find("WatchChatTwo"));
    EXPECT_TRUE(Window_Chat::ChargeStartChat("Two", true)) << "unsaved chats show every time";
    Step();
    Next();
    Next();
    EXPECT_TRUE(GameDataManager::GetOpreationData("WatchChatTwo"));
    // Looks in the file as well, since a flag held in memory alone would be lost with the game.
    EXPECT_NE(DataFile("Mission1").find(R"("WatchChatTwo")"), std::string::npos);
    EXPECT_FALSE(Window_Chat::ChargeStartChat("Two", true));
    EXPECT_FALSE(Window_Chat::ChargeStartChat("Two", false));
    EXPECT_FALSE(IsOpen(WindowName::Window_Chat));
}

// Taps: nothing before the first line, then complete the line silently, then advance with the sound.
TEST_F(ChatTest, TapsCompleteThenAdvanceThenClose) {
    ASSERT_TRUE(Window_Chat::ChargeStartChat("Two", true));
    Window_Chat* chat = Chat();
    recorder->ClearRecords();
    chat->Btn_ContentClick();  // the first line is a frame away
    EXPECT_FALSE(chat->m_IsBegin);
    EXPECT_EQ(chat->m_NowIndex, 0);
    Step();
    ASSERT_TRUE(chat->m_IsBegin);
    EXPECT_TRUE(chat->m_IsTypeWord);
    // Counts the lines begun, so it is already one past the index of the line on screen.
    EXPECT_EQ(chat->m_NowIndex, 1);
    EXPECT_TRUE(chat->CursorTween().IsPlaying());

    ASSERT_TRUE(Tap(kMask));
    EXPECT_EQ(Shown(), "One.");
    EXPECT_FALSE(chat->m_IsTypeWord);
    EXPECT_EQ(Plays("button"), 0u);
    ASSERT_TRUE(Tap(kMask));
    EXPECT_EQ(Plays("button"), 1u);
    EXPECT_EQ(chat->m_NowIndex, 2);
    EXPECT_TRUE(chat->m_IsTypeWord);
    // No tap this time: the four characters finish by themselves, and the next tap then closes the
    // window without a completing one before it.
    StepSeconds(0.5);
    EXPECT_EQ(Shown(), "Two.");
    EXPECT_FALSE(chat->m_IsTypeWord);
    ASSERT_TRUE(Tap(kMask));
    EXPECT_FALSE(IsOpen(WindowName::Window_Chat));
    EXPECT_EQ(Plays("button"), 2u);
    EXPECT_FALSE(chat->CursorTween().IsPlaying());
    EXPECT_TRUE(GameDataManager::GetOpreationData("WatchChatTwo"));
    // Closing keeps the window object, so it can still be read here. Both places must be blank, or
    // the next chat would open with the last speakers' pictures and names.
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(chat->m_ChImages[s]->sprite, nullptr);
        EXPECT_EQ(chat->m_ChImages[s]->color.a, 0);
        EXPECT_EQ(chat->m_ChNameTexts[s]->text, "");
        EXPECT_EQ(chat->m_ChNameBgTrans[s]->sizeDelta().x, 0);
        EXPECT_EQ(chat->m_ChNameBgTrans[s]->sizeDelta().y, chat->m_ChNameBgTrans[1]->sizeDelta().y);
    }
    EXPECT_EQ(Shown(), "");
}

TEST_F(ChatTest, TwentyCodePointsTypeInOneSecond) {
    ASSERT_TRUE(Window_Chat::ChargeStartChat("Z", false));
    Step();
    Window_Chat* chat = Chat();
    // Twenty characters in a second make one every 0.05 s: 10 after 0.5 s, not yet all after 0.95
    // s, and done at 1.01 s.
    StepSeconds(0.5);
    EXPECT_EQ(Window_Chat::VisibleLength(Shown(), true), 10u);
    StepSeconds(0.45);
    EXPECT_TRUE(chat->m_IsTypeWord);
    // Counts bytes, which is enough here: the text on screen is the beginning of the same string,
    // so shorter means unfinished.
    EXPECT_LT(Shown().size(), Repeat("字", 20).size());
    StepSeconds(0.06);
    EXPECT_FALSE(chat->m_IsTypeWord);
    EXPECT_EQ(Shown(), Repeat("字", 20));
}

// A tap counts from its press: one pressed while the line types completes it, even when the line
// has finished by the release, and one tap never both completes and advances.
struct HeldTapCase {
    const char* name;
    double pressAt, releaseAt;  // seconds into the line, which types in 1 s
    bool advances;
};

// gtest looks for PrintTo by the type of the case, so it has to stay in the same namespace as the
// struct.
void PrintTo(const HeldTapCase& c, std::ostream* os) { *os << c.name; }

class ChatHeldTap : public ChatTest, public ::testing::WithParamInterface<HeldTapCase> {};

TEST_P(ChatHeldTap, TheTapIsJudgedAtItsPress) {
    const HeldTapCase& c = GetParam();
    ASSERT_TRUE(Window_Chat::ChargeStartChat("ZThenOne", false));
    Step();
    Window_Chat* chat = Chat();
    ASSERT_TRUE(chat->m_IsTypeWord);
    // Taken once, so that press and release hit the same point and count as one tap.
    const engine::Vector2 at = ScreenPointOf(kMask);
    StepSeconds(c.pressAt);
    engine::Input::PushPointer(engine::PointerPhase::Down, at);
    // With equal times no frame runs between the two events, so press and release reach the window
    // in the same frame. Otherwise a step delivers the press first.
    if (c.releaseAt > c.pressAt) {
        Step();
        StepSeconds(c.releaseAt - c.pressAt);
    }
    engine::Input::PushPointer(engine::PointerPhase::Up, at);
    Step();
    ASSERT_TRUE(IsOpen(WindowName::Window_Chat));
    if (c.advances) {
        EXPECT_EQ(chat->m_NowIndex, 2);
        EXPECT_TRUE(chat->m_IsTypeWord) << "the next line types";
    } else {
        EXPECT_EQ(chat->m_NowIndex, 1) << "still the first line";
        EXPECT_EQ(Shown(), Repeat("字", 20));
        ASSERT_TRUE(Tap(kMask));
        EXPECT_EQ(chat->m_NowIndex, 2) << "the next tap advances";
    }
}

// The line ends at 1.0 s. Pressed at 0.8 and released at 1.3, the tap finds the line complete at
// its release but must not advance, because it was still typing at the press. Pressed at 1.2, it
// does advance.
INSTANTIATE_TEST_SUITE_P(Timings, ChatHeldTap,
                         ::testing::Values(HeldTapCase{"HeldPastTheEnd", 0.8, 1.3, false},
                                           HeldTapCase{"PressAndReleaseInOneFrame", 0.5, 0.5, false},
                                           HeldTapCase{"QuickTapWhileTyping", 0.3, 0.35, false},
                                           HeldTapCase{"PressedAfterTheEnd", 1.2, 1.3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Works on the two static functions without starting a game. Tags cost nothing and are never cut:
// a tag that directly follows the last counted character is taken along, so a count of 2 already
// closes the colour and 3 already opens the bold. A count beyond the four visible characters gives
// the whole text.
TEST(ChatTypewriter, PrefixKeepsTagsWholeAndCountsCodePoints) {
    const std::string rich = "<color=#ff0000>红色</color>字<b>!</b>";
    struct Case {
        size_t count;
        const char* prefix;
    };
    for (const Case& c : {Case{0, "<color=#ff0000>"}, Case{1, "<color=#ff0000>红"}, Case{2, "<color=#ff0000>红色</color>"},
                          Case{3, "<color=#ff0000>红色</color>字<b>"}, Case{4, "<color=#ff0000>红色</color>字<b>!</b>"},
                          Case{9, "<color=#ff0000>红色</color>字<b>!</b>"}})
        EXPECT_EQ(Window_Chat::TypedPrefix(rich, c.count, true), c.prefix) << c.count;
    EXPECT_EQ(Window_Chat::VisibleLength(rich, true), 4u);
    // Without rich text, and for tags the renderer shows as written, every character counts.
    EXPECT_EQ(Window_Chat::VisibleLength(rich, false), 34u);
    // The tag here is not one the renderer knows, so its three characters are typed like any
    // others and a prefix may end inside it.
    EXPECT_EQ(Window_Chat::VisibleLength("a<x>b", true), 5u);
    EXPECT_EQ(Window_Chat::TypedPrefix("a<x>b", 2, true), "a<");
}

// Speakers take places by their shown names: a new one takes the place after the last new one.
TEST_F(ChatTest, SpeakersTakeAndKeepTheirPlaces) {
    struct Expect {
        engine::Color colour0;
        const char* sprite0;
        engine::Color colour1;
        const char* sprite1;
        bool plate0, plate1;
        int lastSide;
    };
    // White is the one speaking, grey one who is silent but still shown, and clear a place with
    // nothing to see. Under the narrator the picture stays set and is merely transparent.
    const engine::Color white{1, 1, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1}, clear{0, 0, 0, 0};
    const std::vector<Expect> expected = {
        {white, "Boy", clear, "", true, false, 0},   // 0 new: place 0
        {white, "Boy", clear, "", true, false, 0},   // 0 again: stays
        {grey, "Boy", white, "Girl", false, true, 1}, // 1 new: place 1
        {white, "Boy", grey, "Girl", true, false, 1}, // 0 is lit where it stands
        {clear, "Boy", grey, "Girl", false, false, 0}, // narrator takes place 0, keeps its name
        {grey, "Boy", white, "Fairy", false, true, 1}, // 2 new: place 1, her face in place of the last
        {white, "Girl", grey, "Fairy", true, false, 0},  // 1 new again: place 0
    };
    ASSERT_TRUE(Window_Chat::ChargeStartChat("P1", false));
    Step();
    Window_Chat* chat = Chat();
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        // The first line is already on screen after the step above.
        if (i) Next();
        // Gives the colours time to settle before they are compared.
        StepSeconds(0.15);
        const Expect& e = expected[i];
        auto spriteName = [&](int s) { return chat->m_ChImages[s]->sprite ? chat->m_ChImages[s]->sprite->name : ""; };
        EXPECT_EQ(chat->m_ChImages[0]->color, e.colour0);
        EXPECT_EQ(spriteName(0), e.sprite0);
        EXPECT_EQ(chat->m_ChImages[1]->color, e.colour1);
        EXPECT_EQ(spriteName(1), e.sprite1);
        for (int s = 0; s < 2; ++s) {
            float width = chat->m_ChNameBgTrans[s]->sizeDelta().x;
            if (s == 0 ? e.plate0 : e.plate1)
                EXPECT_FLOAT_EQ(width, chat->m_ChNameTexts[s]->preferredWidth() + 60) << "place " << s;
            else
                EXPECT_EQ(width, 0) << "place " << s;
        }
        EXPECT_EQ(chat->m_LastSide, e.lastSide);
    }
    // The girl lost place 1 to the fairy, so she counted as new and came back in place 0. The
    // fairy's name is still in its text although her plate has no width now.
    EXPECT_EQ(chat->m_ChNameTexts[0]->text, "Me");
    EXPECT_EQ(chat->m_ChNameTexts[1]->text, "Fairy");
}

TEST_F(ChatTest, ANewChatOverARunningOneStopsTheOldTypewriter) {
    ASSERT_TRUE(Window_Chat::ChargeStartChat("P1", true));
    Step();
    Window_Chat* chat = Chat();
    ASSERT_TRUE(chat->m_IsTypeWord);
    // A handle to the first line's animation, kept to check that starting another chat ends it at
    // once and not a frame later.
    engine::Tween old = chat->TextTween();
    ASSERT_TRUE(Window_Chat::ChargeStartChat("Z", true));
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(chat->m_IsBegin);
    chat->Btn_ContentClick();  // before the new first line: ignored
    EXPECT_EQ(chat->m_NowIndex, 0);
    Step();
    EXPECT_EQ(chat->m_TextsId, std::vector<std::string>{"Z"});
    // The old line has six characters and would have finished by now, so an animation left running
    // would have ended the new line's typing.
    StepSeconds(0.5);
    EXPECT_TRUE(chat->m_IsTypeWord) << "the old line's end must not end the new one";
    EXPECT_EQ(Window_Chat::VisibleLength(Shown(), true), 10u);
    Next();
    EXPECT_FALSE(IsOpen(WindowName::Window_Chat));
    EXPECT_TRUE(GameDataManager::GetOpreationData("WatchChatZ"));
    // The first chat was started with saving too, but it was cut off before its end and so doesn't
    // count as watched.
    EXPECT_FALSE(GameDataManager::m_MissionDic->Find("WatchChatP1"));
}

TEST_F(ChatTest, LinesFollowTheLanguageChosenMidChat) {
    ASSERT_TRUE(Window_Chat::ChargeStartChat("Two", false));
    Step();
    Window_Chat* chat = Chat();
    // Completes the first line, so that the Next after the language change starts the second and
    // completes it in one go.
    chat->Btn_ContentClick();
    EXPECT_EQ(Shown(), "One.");
    EXPECT_EQ(chat->m_ChNameTexts[0]->text, "Mouse");
    UseLanguage(1);
    Next();  // on to the second line, typed at once
    EXPECT_EQ(Shown(), "二。");
    EXPECT_EQ(chat->m_ChNameTexts[1]->text, "Me") << "speaker names follow at the next chat";
    ASSERT_TRUE(Window_Chat::ChargeStartChat("Two", false));
    // Already true before the first frame: the names are read when the chat starts.
    EXPECT_EQ(chat->m_ChNames[0], "小老鼠");
}

TEST_F(ChatTest, LinesWithoutARowOrSpeakerComeFromTheNarrator) {
    ASSERT_TRUE(Window_Chat::ChargeStartChat("Gap", false));
    Step();
    Window_Chat* chat = Chat();
    Next();
    EXPECT_TRUE(log().Contains("chat line Nowhere has no row in ChatTexts", engine::LogLevel::Warning));
    // A line without a row keeps its turn, with empty text. This click completes it, so Next
    // leaves the line after it complete as well.
    chat->Btn_ContentClick();
    EXPECT_EQ(Shown(), "");
    Next();
    EXPECT_EQ(Shown(), "Two.");
    Next();
    ASSERT_TRUE(Window_Chat::ChargeStartChat("Bad", false));
    Step();
    chat->Btn_ContentClick();
    EXPECT_EQ(Shown(), "Odd.");
    EXPECT_TRUE(log().Contains("chat line Bad names no speaker 0-3", engine::LogLevel::Warning));
    // A speaker number outside the range is treated like the narrator, so no name plate appears.
    EXPECT_EQ(chat->m_ChNameBgTrans[0]->sizeDelta().x, 0);
}

// Callbacks queue up and do not replace each other. The one added while the first runs waits for
// the next close, so the first chat gives first and second, the second chat adds later, and the
// third adds nothing. They can be registered before a chat is open.
TEST_F(ChatTest, FinishCallbacksRunOnceInOrderAfterTheWindowCloses) {
    std::vector<std::string> ran;
    Window_Chat::SetFinishCallBack([&] {
        // Records a different text if the window is still open, which makes a wrong order show up
        // in the comparison below.
        ran.push_back(IsOpen(WindowName::Window_Chat) ? "first while open" : "first");
        Window_Chat::SetFinishCallBack([&] { ran.push_back("later"); });
    });
    Window_Chat::SetFinishCallBack([&] { ran.push_back("second"); });
    ASSERT_TRUE(Window_Chat::ChargeStartChat("Two", false));
    Step();
    Next();
    EXPECT_TRUE(ran.empty());
    Next();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    ASSERT_TRUE(Window_Chat::ChargeStartChat("Two", false));
    Step();
    Next();
    Next();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "later"}));
    ASSERT_TRUE(Window_Chat::ChargeStartChat("Two", false));
    Step();
    Next();
    Next();
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(ChatTest, ATappedSceneObjectStartsItsChat) {
    // A component fresh from AddComponent saves by default, so the second click below finds the
    // chat watched and opens nothing.
    auto* charge = engine::GameObject::Create("Sign")->AddComponent<ComponentChargeChat>();
    EXPECT_TRUE(charge->m_IsSave);
    charge->m_ParagraphId = "Two";
    engine::PointerEventData tap;
    charge->OnPointerClick(tap);
    EXPECT_TRUE(IsOpen(WindowName::Window_Chat));
    Step();
    Next();
    Next();
    EXPECT_TRUE(GameDataManager::GetOpreationData("WatchChatTwo"));
    charge->OnPointerClick(tap);
    EXPECT_FALSE(IsOpen(WindowName::Window_Chat));
}

}  // namespace
