#pragma once
#include <map>
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/flow/SoundName.h"

// Music on one looping source, effects on another, clips cached from "sounds", and the global sound
// switch "OpenSound". Lives on the game manager's object.
class SoundManager : public engine::Behaviour {
public:
    static SoundManager* Instance();
    // The button sound, from anywhere (nothing when the manager is not there yet).
    static void PlayButton();

    // Adds the listener and the two sources.
    void Init();
    void PlayBGM(SoundName SoundName);
    // Resumes the music when sound is on.
    void PlayBGM();
    void PauseBGM();
    void PlayEffect(SoundName SoundName);
    void SetPitch(float pitch);

    engine::Ref<engine::AudioListener> m_AudioListener;
    engine::Ref<engine::AudioSource> m_ASBGM;
    engine::Ref<engine::AudioSource> m_ASEffect;

private:
    std::shared_ptr<engine::AudioClip> Clip(SoundName name);

    std::map<SoundName, std::shared_ptr<engine::AudioClip>> m_ACDic;
};
