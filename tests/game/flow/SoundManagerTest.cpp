/*
 * Checks when music and effects are heard, using a silent audio back end that records the clips
 * started. Music has one looping source and effects have another, and the sound setting in
 * GameDataManager decides whether a request is heard. SoundTest starts the game, which sets bgm1
 * playing, so its tests begin from there. Later tests work the switch in the settings window and
 * check the setting, the music source and the knob together.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/SoundManager.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Setting.h"
#include "game/windows/Window_Start.h"
#include "tests/game/GameWorld.h"
#include "tests/support/CasePrinter.h"

namespace {

using testing_support::operator<<;

using testing_support::GameWorld;

class SoundTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_TRUE(StartGame());
        sounds = SoundManager::Instance();
        recorder = engine::Audio::Recorder();
        ASSERT_NE(recorder, nullptr);
    }
    // Counts how often a clip was started since the last ClearRecords, whether or not it still
    // sounds.
    size_t Plays(const std::string& clip) const {
        auto played = recorder->played();
        return static_cast<size_t>(std::count(played.begin(), played.end(), clip));
    }
    SoundManager* sounds = nullptr;
    engine::SilentAudio* recorder = nullptr;
};

TEST_F(SoundTest, TheTitlePlaysItsMusicOnALoopingSource) {
    EXPECT_TRUE(sounds->m_ASBGM->loop());
    EXPECT_FALSE(sounds->m_ASEffect->loop());
    EXPECT_TRUE(sounds->m_AudioListener);
    ASSERT_TRUE(sounds->m_ASBGM->clip());
    EXPECT_EQ(sounds->m_ASBGM->clip()->name, "bgm1");
    EXPECT_TRUE(sounds->m_ASBGM->isPlaying());
}

struct MusicCase {
    const char* name;
    bool soundOn;
    bool playing;  // bgm1 playing before the call
    SoundName request;
    // The clip the music source must hold after the call, even when it stays silent.
    const char* clip;
    bool playingAfter;
    size_t starts;  // new voices
};
void CaseDetail(const MusicCase& c, std::ostream& os) { os << "clip " << testing_support::OrNone(c.clip); }

// SoundTest takes no parameters itself, so WithParamInterface adds them to the fixture.
class MusicRules : public SoundTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicRules, ClipAndPlayState) {
    const MusicCase& c = GetParam();
    // The game start has left bgm1 playing, so the cases that need silence stop it here.
    if (!c.playing) sounds->m_ASBGM->Stop();
    GameDataManager::SetIsOpenSound(c.soundOn);
    // Cleared after all the preparation, so that starts counts just the voices begun by the call
    // under test.
    recorder->ClearRecords();
    sounds->PlayBGM(c.request);
    EXPECT_EQ(sounds->m_ASBGM->clip()->name, c.clip);
    EXPECT_EQ(sounds->m_ASBGM->isPlaying(), c.playingAfter);
    EXPECT_EQ(recorder->played().size(), c.starts);
}

// A source that is playing switches clips whatever the sound setting says, and asking for the same
// clip does not restart it. A stopped source always takes the new clip but starts it only with
// sound on, so the last case ends with bgm2 held and no voice started.
INSTANTIATE_TEST_SUITE_P(
    Table, MusicRules,
    ::testing::Values(MusicCase{"PlayingSameClipDoesNothing", true, true, SoundName::bgm1, "bgm1", true, 0},
                      MusicCase{"PlayingOtherClipSwitches", true, true, SoundName::bgm2, "bgm2", true, 1},
                      MusicCase{"PlayingSwitchesEvenWithSoundOff", false, true, SoundName::bgm3, "bgm3", true, 1},
                      MusicCase{"StoppedStartsWithSoundOn", true, false, SoundName::bgm2, "bgm2", true, 1},
                      MusicCase{"StoppedStaysSilentWithSoundOff", false, false, SoundName::bgm2, "bgm2", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, SilentNewClipPlaysOnceSoundComesOn) {
    sounds->m_ASBGM->Stop();
    GameDataManager::SetIsOpenSound(false);
    sounds->PlayBGM(SoundName::bgm4);
    EXPECT_FALSE(sounds->m_ASBGM->isPlaying());
    // Without a name, PlayBGM resumes the clip the source already holds, here the bgm4 it was
    // given in silence.
    sounds->PlayBGM();
    EXPECT_FALSE(sounds->m_ASBGM->isPlaying()) << "resume waits for sound";
    GameDataManager::SetIsOpenSound(true);
    sounds->PlayBGM();
    EXPECT_TRUE(sounds->m_ASBGM->isPlaying());
    EXPECT_EQ(sounds->m_ASBGM->clip()->name, "bgm4");
}

TEST_F(SoundTest, EffectsOverlapAndNeedSound) {
    recorder->ClearRecords();
    sounds->PlayEffect(SoundName::button);
    sounds->PlayEffect(SoundName::pickup);
    EXPECT_EQ(recorder->voices().size(), 3u) << "music and two overlapping effects";
    GameDataManager::SetIsOpenSound(false);
    sounds->PlayEffect(SoundName::button);
    // The button effect was asked for twice, but the second request came with sound off and
    // started nothing.
    EXPECT_EQ(Plays("button"), 1u);
    EXPECT_EQ(sounds->m_ASBGM->clip()->name, "bgm1") << "effects never take the music source";
}

// The switch stops taking touches until its knob arrives; its own click is heard only when sound
// is now on.
TEST_F(SoundTest, SoundSwitchThroughTaps) {
    ASSERT_TRUE(Tap("UIRoot/WindowDown/Window_Start/BtnSetting"));
    auto* setting = Window<Window_Setting>(WindowName::Window_Setting);
    ASSERT_TRUE(IsOpen(WindowName::Window_Setting));
    EXPECT_EQ(setting->m_SoundText->text, "ON");
    // The knob's "on" place is taken from the layout, to be compared after switching back; the
    // "off" place is x 23.
    const float onX = setting->m_SoundBtnTrans->anchoredPosition().x;
    // Forgets the tap that opened the window, so the click counts below belong to the switch
    // alone.
    recorder->ClearRecords();

    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Setting/Panel/SoundSwitch"));
    EXPECT_EQ(setting->m_SoundText->text, "OFF");
    EXPECT_FALSE(setting->m_SoundTrigger->raycastTarget);
    EXPECT_FALSE(GameDataManager::IsOpenSound());
    // The music is paused and not stopped, so switching sound on again can carry on with it.
    EXPECT_TRUE(sounds->m_ASBGM->isPaused());
    // The setting changes before the click is requested, so switching off is silent and switching
    // on gives exactly one click.
    EXPECT_EQ(Plays("button"), 0u);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(setting->m_SoundBtnTrans->anchoredPosition().x, 23);
    EXPECT_TRUE(setting->m_SoundTrigger->raycastTarget);

    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Setting/Panel/SoundSwitch"));
    EXPECT_EQ(setting->m_SoundText->text, "ON");
    EXPECT_TRUE(GameDataManager::IsOpenSound());
    EXPECT_TRUE(sounds->m_ASBGM->isPlaying());
    EXPECT_EQ(Plays("button"), 1u);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(setting->m_SoundBtnTrans->anchoredPosition().x, onX);
    EXPECT_TRUE(setting->m_SoundTrigger->raycastTarget);
    EXPECT_NE(SettingFile().find(R"("OpenSound")"), std::string::npos);

    // The state reads in the player's language: English, then German.
    setting->Btn_LanguageClick();
    EXPECT_EQ(setting->m_SoundText->text, "AN");
}

// A fixture of its own, because SoundTest starts the game in SetUp, before a test could write the
// settings file.
class SoundOffAtStart : public GameWorld {};

TEST_F(SoundOffAtStart, SettingsShowOffWithTheKnobAlreadyAcross) {
    WriteDataFile("Setting", SettingText(R"({"keys":["SaveInstallTime","OpenSound"],"values":["1","False"]})"));
    ASSERT_TRUE(StartGame());
    EXPECT_FALSE(SoundManager::Instance()->m_ASBGM->isPlaying());
    auto* setting = WindowManager::Instance()->OpenWindow<Window_Setting>(WindowName::Window_Setting);
    EXPECT_EQ(setting->m_SoundText->text, "OFF");
    // No step runs after the window opens, so the knob has to be placed at once and not slid
    // there.
    EXPECT_FLOAT_EQ(setting->m_SoundBtnTrans->anchoredPosition().x, 23);
}

}  // namespace
