#pragma once
#include "foundation/core/MonoSingleton.h"

// Stand-in of the advert facade: only what the SDK entry calls (its start, the interstitial cool-down
// setting and the exit). The advert layer replaces it.
class AdManager : public Kestrel::Core::MonoSingleton<AdManager> {
public:
    static constexpr Kestrel::Core::MonoSingletonAttribute kMonoSingleton{"K_SDK/AdManager"};

    // Creates and starts the facade.
    static void Create();
    // Once: makes the native callback object.
    void Init();
    bool IsInit = false;

    void SetInterstitialAdWaitTime(float t);
    float waitTime = 180;
    float interstitialAdWaitTime = 180;

    // Passes the exit to every registered network; none can register with the stand-in, so the calls
    // are only counted.
    void ExitGame() { ++m_ExitGameCalls; }
    int ExitGameCalls() const { return m_ExitGameCalls; }

    // The pause screen's banner calls; they show and hide nothing yet.
    void HideBannerAd() {}
    void ShowClueAd() {}
    void HideClueAd() {}

private:
    int m_ExitGameCalls = 0;
};
