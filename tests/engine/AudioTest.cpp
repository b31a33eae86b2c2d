/*
 * Checks AudioSource playback against SilentAudio, a backend that keeps a list of current voices
 * and a log of actions instead of being listened to. Each test drives two sources on one host
 * object, advances time with Step in frames of 1/60 s, and reads the outcome from the recorder.
 * Clips hold silence, so length, settings and order are what the tests can observe.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using engine::Audio;
using engine::AudioSource;
using engine::GameObject;
using engine::SilentAudio;

namespace {

// At 1000 samples per second a length in seconds turns directly into a sample count: 0.5 s gives
// 500 samples for one channel and 1000 for two. A fraction of a sample is cut off.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds, int channels = 1) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->frequency = 1000;
    clip->channels = channels;
    clip->samples.assign(static_cast<size_t>(seconds * 1000) * static_cast<size_t>(channels), 0);
    return clip;
}

class AudioSources : public testing_support::TestWorld {
protected:
    // The base SetUp comes first so that the world exists before objects are created in it. A null
    // recorder fails fatally here, which keeps gtest from running a body that would dereference
    // it.
    void SetUp() override {
        TestWorld::SetUp();
        host = GameObject::Create("SoundManager");
        host->AddComponent<engine::AudioListener>();
        music = host->AddComponent<AudioSource>();
        effects = host->AddComponent<AudioSource>();
        recorder = Audio::Recorder();
        ASSERT_NE(recorder, nullptr);
    }
    GameObject* host = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    SilentAudio* recorder = nullptr;
};

TEST_F(AudioSources, ClipPlaysForItsLengthAtItsPitchAndLoopsWhenAsked) {
    struct Case {
        const char* name;
        bool loop;
        float pitch;
        int framesPlaying;  // at 1/60 s, for a 0.5 s clip
    } cases[] = {
        {"once", false, 1.f, 30},
        {"twice as fast", false, 2.f, 15},
        {"looping", true, 1.f, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        music->SetClip(Clip("bgm1", 0.5));
        music->SetLoop(c.loop);
        music->SetPitch(c.pitch);
        music->Play();
        ASSERT_EQ(recorder->voices().size(), 1u);
        EXPECT_EQ(recorder->voices()[0].settings.loop, c.loop);
        EXPECT_EQ(recorder->voices()[0].settings.pitch, c.pitch);
        // The looping case has no end to wait for, so it runs 600 frames, or 10 s: twenty times
        // the clip's length.
        const int frames = c.framesPlaying < 0 ? 600 : c.framesPlaying;
        // Stops one frame short, then takes the last frame alone, which pins the end exactly. At
        // double pitch 0.5 s lasts 0.25 s, so the clip plays after 14 frames and is over after 15.
        Step(static_cast<uint64_t>(frames - 1));
        EXPECT_TRUE(music->isPlaying());
        Step(1);
        EXPECT_EQ(music->isPlaying(), c.framesPlaying < 0);
        // The looping voice would never end by itself, and each round expects to find exactly one
        // voice.
        music->Stop();
        EXPECT_TRUE(recorder->voices().empty());
    }
}

TEST_F(AudioSources, VolumeAndMuteReachWhatIsPlayingIncludingOneShots) {
    music->SetClip(Clip("bgm2", 10));
    music->SetVolume(0.8f);
    music->Play();
    effects->SetVolume(0.5f);
    effects->PlayOneShot(Clip("click", 0.2));
    effects->PlayOneShot(Clip("open", 0.2), 0.5f);  // overlaps the first
    // A copy, in starting order: music, click, open. It does not follow later changes, so it is
    // fetched again after the mute. The volume of a one-shot is the source's times its own: 0.5 *
    // 1 and 0.5 * 0.5.
    auto voices = recorder->voices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_FLOAT_EQ(voices[1].settings.volume, 0.5f);
    EXPECT_FLOAT_EQ(voices[2].settings.volume, 0.25f);
    EXPECT_FALSE(voices[1].settings.loop);

    effects->SetMute(true);
    music->SetVolume(2.f);  // clamped
    voices = recorder->voices();
    EXPECT_TRUE(voices[1].settings.mute);
    EXPECT_TRUE(voices[2].settings.mute);
    EXPECT_FALSE(voices[0].settings.mute);
    EXPECT_FLOAT_EQ(voices[0].settings.volume, 1.f);
    EXPECT_EQ(recorder->played(), (std::vector<std::string>{"bgm2", "click", "open"}));

    // 0.2 s is 12 frames, so one more puts both one-shots past their end.
    Step(13);  // the one-shots have ended; the music plays on
    EXPECT_EQ(recorder->voices().size(), 1u);
    EXPECT_FALSE(effects->isPlaying());  // one-shots are not the source's clip
}

TEST_F(AudioSources, PauseHoldsTheClipAndResumeGoesOn) {
    music->SetClip(Clip("bgm3", 0.5));
    music->Play();
    Step(15);
    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->isPaused());
    // Far longer than the clip's 30 frames, to show that paused time does not count. After
    // resuming, 15 + 14 = 29 frames still play and the 30th ends the clip.
    Step(100);
    ASSERT_EQ(recorder->voices().size(), 1u);
    EXPECT_TRUE(recorder->voices()[0].paused);
    music->UnPause();
    Step(14);
    EXPECT_TRUE(music->isPlaying());
    Step(1);
    EXPECT_FALSE(music->isPlaying());
    // Play restarts from the beginning; a new clip stops the old one.
    music->Play();
    music->SetClip(Clip("bgm4", 1));
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(recorder->voices().empty());
}

TEST_F(AudioSources, DisabledDeactivatedOrDestroyedSourcesFallSilent) {
    auto clip = Clip("loop", 1);
    music->SetClip(clip);
    music->SetLoop(true);
    music->Play();
    music->SetEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    music->Play();  // a disabled source cannot play
    EXPECT_TRUE(recorder->voices().empty());
    music->SetEnabled(true);
    music->Play();
    effects->PlayOneShot(clip);
    EXPECT_EQ(recorder->voices().size(), 2u);
    // Deactivating the host silences both sources, the one-shot included.
    host->SetActive(false);
    EXPECT_TRUE(recorder->voices().empty());
    host->SetActive(true);
    music->Play();
    GameObject::Destroy(host);
    // Destruction is checked after a frame has passed, not right after the call.
    Step();
    EXPECT_TRUE(recorder->voices().empty());
}

TEST_F(AudioSources, RecordsTellTheStoryInOrder) {
    music->SetClip(Clip("bgm5", 5));
    music->Play();
    music->SetVolume(0.3f);
    music->Pause();
    music->UnPause();
    music->Stop();
    using A = SilentAudio::Action;
    std::vector<A> actions;
    // Setting the clip leaves no record, so Play comes first. The volume set during playback is
    // logged as a Change, and each record carries the settings of its moment, which is why entry 1
    // holds 0.3.
    for (auto& r : recorder->records()) {
        EXPECT_EQ(r.clip, "bgm5");
        actions.push_back(r.action);
    }
    EXPECT_EQ(actions, (std::vector<A>{A::Play, A::Change, A::Pause, A::Resume, A::Stop}));
    EXPECT_FLOAT_EQ(recorder->records()[1].settings.volume, 0.3f);
}

}  // namespace
