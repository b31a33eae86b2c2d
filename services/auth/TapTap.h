#pragma once
#include <functional>
#include <string>

#include "foundation/core/MonoSingleton.h"

namespace engine {
template <class C>
class TypeBuilder;
}

// The bridge to the maker's TapTap adapter on the Java side, at "K_SDK/TapTap".
class TapTap : public Kestrel::Core::MonoSingleton<TapTap> {
public:
    static constexpr Kestrel::Core::MonoSingletonAttribute kMonoSingleton{"K_SDK/TapTap"};
    // A native side that keeps answering 9002 would otherwise spin for ever.
    static constexpr int kMaxAntiRetries = 3;

    bool taptaAdpter = false;  // the Java class is held
    bool isInit = false;
    std::function<void()> antiEndCall;
    // After the retries: what the caller does instead (the flow shows its form).
    std::function<void()> antiGiveUp;

    bool TapTapInit(const std::string& clientId);
    void TapTapAnti(std::function<void()> endCall);
    void TapTapLogin();
    void GetAccessToken();
    void GetCurrentProfile();

    // Native messages.
    void AntiState(const std::string& str);
    void NativeLoginCallBack(const std::string& str);

    void OnApplicationPause(bool paused) override;
    static void Reflect(engine::TypeBuilder<TapTap>& t);

private:
    template <class F>
    bool Call(const char* method, F&& call);
    int m_antiRetries = 0;
};
