/*
 * Plays looping music and one-shot effects through two audio sources that Init adds; until then
 * the play calls do nothing. Clips come through a shared cache, and the stored sound switch is
 * consulted when sound is started.
 */
#include "game/flow/SoundManager.h"

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "foundation/assets/AssetBundleManager.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"

namespace {
engine::PerRun<engine::Ref<SoundManager>> g_instance;
}

SoundManager* SoundManager::Instance() { return GameManagerComponent(g_instance); }

void SoundManager::PlayButton() {
    if (SoundManager* sounds = Instance()) sounds->PlayEffect(SoundName::button);
}

// Each part is added only if absent, so calling Init again does not duplicate sources.
void SoundManager::Init() {
    if (!m_AudioListener) m_AudioListener = AddComponent<engine::AudioListener>();
    if (!m_ASBGM) {
        m_ASBGM = AddComponent<engine::AudioSource>();
        m_ASBGM->SetLoop(true);
    }
    if (!m_ASEffect) m_ASEffect = AddComponent<engine::AudioSource>();
}

// Only clips that were found are cached; a missing one is looked up and logged again on the next
// request.
std::shared_ptr<engine::AudioClip> SoundManager::Clip(SoundName name) {
    auto it = m_ACDic.find(name);
    if (it != m_ACDic.end()) return it->second;
    auto* assets = AssetBundleManager::Instance();
    auto clip = assets ? assets->LoadAsset<engine::AudioClip>(AssetBundleNames::sounds, ToName(name)) : nullptr;
    if (!clip) {
        engine::Debug::LogError(std::string("sound ") + ToName(name) + " is missing from sounds");
        return nullptr;
    }
    m_ACDic.emplace(name, clip);
    return clip;
}

// Asking for the clip already playing lets it run on without a restart, and a different clip
// replaces it at once. When nothing is playing the clip is set even with sound off, so that
// PlayBGM() without arguments can start it once sound is on.
void SoundManager::PlayBGM(SoundName SoundName) {
    if (!m_ASBGM) return;
    auto clip = Clip(SoundName);
    if (!clip) return;
    if (m_ASBGM->isPlaying()) {
        if (m_ASBGM->clip() == clip) return;
        m_ASBGM->SetClip(clip);
        m_ASBGM->Play();
        return;
    }
    m_ASBGM->SetClip(clip);
    if (GameDataManager::IsOpenSound()) m_ASBGM->Play();
}

void SoundManager::PlayBGM() {
    if (!m_ASBGM || !GameDataManager::IsOpenSound() || !m_ASBGM->clip()) return;
    // A paused source continues from its position, whereas a stopped one needs Play.
    if (m_ASBGM->isPaused())
        m_ASBGM->UnPause();
    else if (!m_ASBGM->isPlaying())
        m_ASBGM->Play();
}

void SoundManager::PauseBGM() {
    if (m_ASBGM) m_ASBGM->Pause();
}

void SoundManager::PlayEffect(SoundName SoundName) {
    if (!m_ASEffect || !GameDataManager::IsOpenSound()) return;
    if (auto clip = Clip(SoundName)) m_ASEffect->PlayOneShot(clip);
}

void SoundManager::SetPitch(float pitch) {
    if (m_ASBGM) m_ASBGM->SetPitch(pitch);
    if (m_ASEffect) m_ASEffect->SetPitch(pitch);
}
