#pragma once
#include "foundation/core/MonoSingleton.h"

// The advert facade.
// Stand-in: only the banner calls of the pause screen, which show and hide nothing yet.
class AdManager : public Kestrel::Core::MonoSingleton<AdManager> {
public:
    static constexpr Kestrel::Core::MonoSingletonAttribute kMonoSingleton{"K_SDK/AdManager"};

    void HideBannerAd() {}
    void ShowClueAd() {}
    void HideClueAd() {}
};
