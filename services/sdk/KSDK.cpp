/*
 * Starts the game's service layer and then serves it from one persistent scene object. Init runs
 * the start-up as a row of isolated steps, while Start launches three routines that watch the
 * network, pick up the font and count play time. The native side answers by sending text messages
 * to the methods registered in Reflect, which pass them on to the stored callbacks or to the event
 * centre. Many static operations call Instance first, so that the object exists before their work
 * begins.
 */
#include "services/sdk/KSDK.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PerRun.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkReachability.h"
#include "engine/template/TypeRegistry.h"
#include "foundation/assets/Asset.h"
#include "foundation/core/EventCenter.h"
#include "foundation/core/K_SDK_DelayCallAction.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeMgr.h"
#include "foundation/core/ZipHelper.h"
#include "foundation/storage/UserData.h"
#include "foundation/time/GetServerTime.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyzeInit.h"
#include "services/sdk/AndroidJavaClassMgr.h"
#include "services/sdk/KSDKSetting.h"
#include "services/sdk/NativeMessages.h"
#include "services/sdk/Tools.h"

namespace {
// Held per run, so an observer set in one run does not carry over into the next.
std::function<void(const std::string&)>& StepObserver() {
    static engine::PerRun<std::function<void(const std::string&)>> observer;
    return *observer;
}

// One start-up step. A failure is logged and the start-up goes on with the next step.
template <class F>
void RunStep(const char* name, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("KSDK start-up step ") + name + " failed: " + e.what());
    }
    // Reached after a failed step as well, so the observer learns that a step was attempted, not
    // that it succeeded.
    if (auto& observer = StepObserver()) observer(name);
}

// any_cast matches the exact type only. A literal put into std::any is held as const char*, hence
// the second test; other types and a null pointer give an empty name.
std::string AnnouncedName(const std::any& arg) {
    if (const auto* text = std::any_cast<std::string>(&arg)) return *text;
    if (const auto* text = std::any_cast<const char*>(&arg)) return *text ? *text : "";
    return "";
}


bool IsChineseLanguage(engine::SystemLanguage language) {
    return language == engine::SystemLanguage::Chinese || language == engine::SystemLanguage::ChineseSimplified ||
           language == engine::SystemLanguage::ChineseTraditional;
}
}  // namespace

ENGINE_REGISTER_TYPE(KSDK, engine::Behaviour)

void KSDK::Reflect(engine::TypeBuilder<KSDK>& t) {
    // The native side addresses these methods by text, so each name here must stay equal to the
    // name used in the messages.
    t.Method("AlertCallBack", &KSDK::AlertCallBack)
        .Method("PrivacyCall", &KSDK::PrivacyCall)
        .Method("IdafCallBack", &KSDK::IdafCallBack)
        .Method("UnZipCallBack", &KSDK::UnZipCallBack);
}

KSDK* KSDK::Instance() {
    KSDK* instance = MonoSingleton<KSDK>::Instance();
    if (!instance) engine::Debug::LogWarning(" KSDK is NUll");
    return instance;
}

void KSDK::OnSingletonInit() {
    // A KSDK found in the scene is the instance too, and must outlive scene loads like a made one.
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // Connected here as well as in AndroidJavaClassMgr, so messages can arrive whichever of the
    // two is created first.
    K_SDK::NativeMessages::ConnectNativeSide();
}

void KSDK::SetInitStepObserver(std::function<void(const std::string&)> observer) {
    StepObserver() = std::move(observer);
}

void KSDK::Init() {
    // Marked at entry: a step that fails must not let a later call run the start-up again.
    if (IsSdkInit) return;
    // The flag belongs to the instance and is not cleared here, so a failed step is not retried by
    // calling Init again.
    IsSdkInit = true;
    engine::Debug::Log("===KSDK init");
    RunStep("frame rate", [] { engine::Application::SetTargetFrameRate(60); });
    RunStep("main-thread queue", [] { engine::MainThreadQueue::Initialize(); });
    RunStep("screen sleep", [] { engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep); });
    // Comes before the crash hook step, which schedules its work through the same object.
    RunStep("delayed calls", [] {
        if (auto* delayed = K_SDK::DelayCallAction::Instance()) delayed->Create();
    });
    // Only begins the search when no time is held; the following steps do not wait for a result.
    RunStep("server time", [] { GetServerTime(); });
    RunStep("analytics", [] { AnalyzeInit::Init(); });
    RunStep("adverts", [] { AdManager::Create(); });
    RunStep("time manager", [] { Kestrel::Core::TimeMgr::Instance(); });
    RunStep("channel log", [] {
        if (engine::Application::isEditor()) return;
        int channel = static_cast<int>(K_SDK::Tools::GetChannelID());
        Log::i("===渠道: " + K_SDK::Tools::GetChannelStr() + " --渠道ID:" + std::to_string(channel));
    });
    RunStep("version log", [] {
        Log::w("===版本:" + K_SDK::Tools::GetAppVersion() + "_" + K_SDK::Tools::GetAppVersionCode());
    });
    RunStep("advert announcements", [this] {
        K_SDK::EventCenter::AddEvent(this, K_SDK::EventCenterName::PlayVideoName, [](const std::any& arg) {
            Log::i("KSDK====播放激励 " + AnnouncedName(arg) + " 广告");
        });
        K_SDK::EventCenter::AddEvent(this, K_SDK::EventCenterName::PlayInterstitialName, [](const std::any& arg) {
            Log::i("KSDK====播放插页 " + AnnouncedName(arg) + " 广告");
        });
    });
    // The hook is installed half a second later through the delayed-call object. Without that
    // object the hook is left out and start-up still completes.
    RunStep("crash hook", [] {
        if (auto* delayed = K_SDK::DelayCallAction::Instance())
            delayed->DelayStart(0.5f, [] { K_SDK::Tools::InitSelfCrash(); });
    });
}

std::string KSDK::ChannelName() {
    Instance();
    return K_SDK::KSDKSetting::GetChannelName(false);
}

void KSDK::GetServerTime() {
    Instance();
    // A value of zero or less means that no server time is held yet; with a positive one no new
    // search is started.
    if (K_SDK::GetServerTime::NTPServerTime() <= 0) K_SDK::GetServerTime::DataStandardTime();
}

// In the editor the address goes to the system browser; elsewhere the native web page shows it.
void KSDK::ShowWeb(const std::string& url) {
    if (engine::Application::isEditor())
        engine::Application::OpenURL(url);
    else
        ShowWebView(url);
}

void KSDK::ShowWebView(const std::string& url) {
    Instance();
    AndroidJavaClassMgr::Instance().ShowPrivacyWeb(url);
}

void KSDK::ExitGame() {
    if (AdManager* ads = AdManager::Instance()) ads->ExitGame();
}

// Shows at most one alert per run. It needs StartNetWorkCheck to be set on the instance and the
// network to be unreachable; until both hold, each call returns without using up that one alert.
void KSDK::CheckAndShowNetworkError() {
    KSDK* sdk = Instance();
    if (!sdk || !sdk->StartNetWorkCheck) return;
    if (engine::Network::internetReachability() != engine::NetworkReachability::NotReachable) return;
    std::string title, msg, button;
    auto language = engine::Application::systemLanguage();
    if (IsChineseLanguage(language)) {
        title = "网络错误";
        msg = "请打开网络后重启游戏，独立游戏不易，广告是我们唯一的收入来源，还请支持与理解，谢谢！";
        button = "退出游戏";
    } else if (language == engine::SystemLanguage::Japanese) {
        title = "ネットワークエラー";
        msg = "ネットを開けってゲームを再開してください、ゲームの開発をサポートしてありがとうございます。";
        button = "クローズ";
    } else {
        title = "Network error";
        msg = "Please enable network and try again, indie game development is not easy, please understand and support "
              "us!";
        button = "Exit";
    }
    // The flag is set before the alert is shown and is not cleared in this class, so the routine's
    // later passes cannot stack further alerts on top.
    if (*alertIsShow) return;
    *alertIsShow = true;
    // The second button text is empty and its callback null, leaving one choice: pressing the
    // button quits the game.
    K_SDK::Tools::ShowNativeAlert(title, msg, button, "", [] { engine::Application::Quit(); }, nullptr);
}

int KSDK::GetNowLanguage() {
    Instance();
    auto language = engine::Application::systemLanguage();
    if (IsChineseLanguage(language)) return 1;
    if (language == engine::SystemLanguage::Japanese) return 6;
    return 2;
}

bool KSDK::CheckSupportASTC() {
    Instance();
    return true;
}

void KSDK::UnZip(const std::string& path, const std::string& destination,
                 std::function<void(bool, const std::string&)> onUnZipCallBack) {
    // The callback is copied into the member before the parameter is moved into the unzip call.
    // The other way round, the member could receive an empty function.
    OnUnZipCallBack = onUnZipCallBack;
    K_SDK::ZipHelper::AsyncUnZip(path, destination, std::move(onUnZipCallBack), "");
}

void KSDK::AlertCallBack(const std::string& arg) {
    if (OnAlertCallBack) OnAlertCallBack(arg);
}

// The handler runs before the consent is stored, so one that reads "GamePrivacyOk" still sees the
// earlier value.
void KSDK::PrivacyCall(const std::string&) {
    engine::Debug::Log("=====同意了隐私协议========");
    if (OnPrivacyCall) OnPrivacyCall();
    engine::PlayerPrefs::SetInt("GamePrivacyOk", 1);
}

void KSDK::IdafCallBack(const std::string& arg) {
    // The advertising id is personal: only developer builds log it, and only its first characters.
    if (K_SDK::Tools::IsDev()) engine::Debug::Log("==IOS IDFA:" + arg.substr(0, 4) + "…");
    *K_SDK::Tools::IOSADFA = arg;
    K_SDK::EventCenter::SendEvent(K_SDK::EventCenterName::IDFA, arg);
}

// Only the exact text "1" counts as success. The error text handed on is empty in both cases.
void KSDK::UnZipCallBack(const std::string& arg) {
    if (OnUnZipCallBack) OnUnZipCallBack(arg == "1", "");
}

void KSDK::Start() {
    StartCoroutine(CheckNetWork());
    StartCoroutine(IWiatFont());
    StartCoroutine(IOnlineGA());
}

// Reacts to the release of the key, so holding it down does not repeat the exit request.
void KSDK::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) ExitGame();
}

// The first check comes three seconds after the start, and later ones follow at the same spacing
// for as long as the routine runs.
engine::Routine KSDK::CheckNetWork() {
    co_await engine::Seconds{3};
    for (;;) {
        CheckAndShowNetworkError();
        co_await engine::Seconds{3};
    }
}

// Waits until the "font" bundle is available, then keeps the first font whose name contains
// "HanSans". Without a bundle or a match, font stays as it was and the routine ends.
engine::Routine KSDK::IWiatFont() {
    engine::Until loaded{[] { return Kestrel::Asset::Asset::HasAb("font"); }};
    co_await loaded;
    auto bundle = Kestrel::Asset::Asset::GetAssetBundle("font");
    if (!bundle) co_return;
    for (auto& candidate : bundle->LoadAllAssets<engine::Font>())
        if (candidate && candidate->name.find("HanSans") != std::string::npos) {
            font = candidate;
            break;
        }
}

// Adds first and waits afterwards: with interval 5, additions fall at about 0, 5 and 10 seconds.
// The interval is read again on each pass, so a changed value takes effect without a restart.
engine::Routine KSDK::IOnlineGA() {
    for (;;) {
        Kestrel::Core::UserData::GetData().AddTotalTime(interval);
        co_await engine::Seconds{static_cast<double>(interval)};
    }
}
