/*
 * Freezes the game while this window is open: Open sets the time scale to 0, pauses the music,
 * shows the clue advert and hides the banner, and Close sets the scale to 1, plays the music and
 * hides the clue advert.
 */
#include "game/windows/Window_Pause.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/flow/SoundManager.h"
#include "game/ui/UIRoot.h"
#include "services/ads/AdManager.h"

ENGINE_REGISTER_TYPE(Window_Pause, WindowBase)

void Window_Pause::Reflect(engine::TypeBuilder<Window_Pause>& t) { t.Field("m_BgTrans", &Window_Pause::m_BgTrans); }

void Window_Pause::Init(WindowName Name) {
    WindowBase::Init(Name);
    if (UIRoot* root = UIRoot::Instance->get()) root->FitFullScreen(m_BgTrans.get());
}

void Window_Pause::Open() {
    WindowBase::Open();
    engine::Time::SetTimeScale(0);
    engine::Debug::Log("---------------游戏暂停了--------------");
    // The sound and advert managers may be absent; time still stops without them.
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PauseBGM();
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowClueAd();
        ads->HideBannerAd();
    }
    IsOpen = true;
}

void Window_Pause::Close() {
    WindowBase::Close();
    engine::Time::SetTimeScale(1);
    engine::Debug::Log("---------------游戏恢复了--------------");
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayBGM();
    if (AdManager* ads = AdManager::Instance()) ads->HideClueAd();
    IsOpen = false;
}
