#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/PerRun.h"
#include "foundation/core/MonoSingleton.h"

namespace engine {
template <class C>
class TypeBuilder;
}

// The SDK layer's entry: one component on the scene object "K_SDK", kept across scene loads. The
// first use of the class in any form (its static operations included) creates it; a KSDK already in
// the scene is adopted. Its routines (and the server-time search) run on this object.
class KSDK : public Kestrel::Core::MonoSingleton<KSDK> {
public:
    static constexpr Kestrel::Core::MonoSingletonAttribute kMonoSingleton{"K_SDK"};

    // Null (with a warning) only when no world runs.
    static KSDK* Instance();

    // Starts the SDK layer; every call after the first returns at once.
    void Init();
    bool IsSdkInit = false;

    bool StartNetWorkCheck = false;
    std::shared_ptr<engine::Font> font;
    int interval = 5;  // play-time step, seconds
    std::function<void(const std::string&)> OnAlertCallBack;
    std::function<void()> OnPrivacyCall;
    std::function<void(bool, const std::string&)> OnUnZipCallBack;

    static std::string ChannelName();
    // Starts the time synchronisation when no server time is held yet.
    static void GetServerTime();
    void ShowWeb(const std::string& url);
    static void ShowWebView(const std::string& url);
    // The back key's exit: the advert layer's.
    void ExitGame();
    static void CheckAndShowNetworkError();
    // 1 Chinese, 6 Japanese, 2 otherwise.
    static int GetNowLanguage();
    static bool CheckSupportASTC();
    void UnZip(const std::string& path, const std::string& destination,
               std::function<void(bool, const std::string&)> onUnZipCallBack);

    // Native messages to "K_SDK" (declared to the type registry).
    static void Reflect(engine::TypeBuilder<KSDK>& t);
    void AlertCallBack(const std::string& arg);
    void PrivacyCall(const std::string& arg);
    void IdafCallBack(const std::string& arg);
    void UnZipCallBack(const std::string& arg);

    // Called after each start-up step with the step's name (diagnostics and tests).
    static void SetInitStepObserver(std::function<void(const std::string&)> observer);

    void OnSingletonInit() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine CheckNetWork();
    engine::Routine IWiatFont();
    engine::Routine IOnlineGA();

    static inline engine::PerRun<bool> alertIsShow{false};
};
