/*
 * Schedules, repeats and cancels notifications through the Android notification manager and
 * delivers clicks on them to the game. The sending methods create the persistent
 * "[LocalNotification]" object first, then convert times, colours and flags to the native form. A
 * click comes back as a text message to that object, is put on a stack, and Update hands it to the
 * registered handler. Off Android nothing is scheduled, but the id is still returned, so calling
 * code runs the same way everywhere.
 */
#include "services/sdk/LocalNotification.h"

#include <cmath>
#include <random>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/template/TypeRegistry.h"
#include "foundation/core/EngineExtensions.h"
#include "platform/native/NotificationManager.h"
#include "services/sdk/AndroidJavaClassMgr.h"
#include "services/sdk/NativeMessages.h"
#include "services/sdk/Platform.h"
#include "services/sdk/Tools.h"

namespace {
engine::PerRun<engine::Ref<LocalNotification>> g_instance;

// Red 255, green 68, blue 68; ColorToInt turns it into 16729156.
const engine::Color kDefaultColor{255 / 255.f, 68 / 255.f, 68 / 255.f, 1.f};

// A null list gives an empty one. The callers then pass a null pointer instead of the empty list,
// so "no actions" has a single form on the native side.
std::vector<platform::NotificationManager::Action> ToNative(const std::vector<LocalNotification::Action>* actions) {
    std::vector<platform::NotificationManager::Action> out;
    if (!actions) return out;
    for (auto& a : *actions) out.push_back({a.Identifier, a.Title, a.Icon, a.GameObject, a.HandlerMethod, a.Foreground});
    return out;
}
}  // namespace

ENGINE_REGISTER_TYPE(LocalNotification, engine::Behaviour)

void LocalNotification::Reflect(engine::TypeBuilder<LocalNotification>& t) {
    // This text must match the method name that SendNotificationNew gives to the native side, or
    // clicks find no receiver.
    t.Method("NotificationClick", &LocalNotification::NotificationClick);
}

LocalNotification* LocalNotification::Instance() {
    if (*g_instance) return g_instance->get();
    // The object needs a running player to live in. Callers that use the result must handle null;
    // the sending methods only want the object to exist and ignore it.
    if (!engine::Player::Current()) {
        engine::Debug::LogWarning("LocalNotification: no running engine. Please remove the script from your scene.");
        return nullptr;
    }
    K_SDK::NativeMessages::ConnectNativeSide();
    // The object name is also the address for click messages in SendNotificationNew, so both have
    // to change together.
    engine::GameObject* go = engine::GameObject::Create("[LocalNotification]");
    engine::GameObject::DontDestroyOnLoad(go);
    *g_instance = go->AddComponent<LocalNotification>();
    return g_instance->get();
}

std::string LocalNotification::bundleIdentifier() { return AndroidJavaClassMgr::Instance().GetPackageName(); }

bool LocalNotification::IsNotificationOpen() { return K_SDK::Tools::IsNotificationOpen(); }
void LocalNotification::OpenNotificationSetting() { K_SDK::Tools::OpenNotificationSetting(); }

// Packs the colour as red, green, blue with eight bits each and drops alpha. For the default
// colour: 255 * 65536 + 68 * 256 + 68 = 16729156.
int32_t LocalNotification::ColorToInt(engine::Color c) {
    // Clamping keeps a component from spilling into its neighbour. Rounding matters because 68 /
    // 255 * 255 may land just below 68 and would be cut to 67.
    auto channel = [](float v) { return static_cast<int32_t>(std::lround(engine::Mathf::Clamp01(v) * 255.f)); };
    return channel(c.r) * 65536 + channel(c.g) * 256 + channel(c.b);
}

// Takes seconds, while the overload with a colour takes milliseconds. It answers 0 when
// notifications are switched off, so use a nonzero id if the result is to be checked.
int LocalNotification::SendNotification(int id, int64_t delaySeconds, const std::string& title,
                                        const std::string& message) {
    Instance();
    if (!IsNotificationOpen()) {
        engine::Debug::Log("======本地通知未开启======");
        return 0;
    }
    // 64-bit: a delay of a month in milliseconds does not fit 32 bits.
    return SendNotificationNew(id, delaySeconds * 1000, title, message, kDefaultColor, nullptr);
}

// Does not ask whether notifications are switched on; that check is in the short SendNotification.
// The returned id is therefore no proof that anything will appear.
int LocalNotification::SendNotificationNew(int id, int64_t delayMs, const std::string& title,
                                           const std::string& message, engine::Color bgColor,
                                           const std::vector<Action>*) {
    Instance();
    if (!K_SDK::Platform::IsRuntimeAndroid()) return id;
    // The message is passed twice, filling two text parameters. The last two arguments name the
    // object and the method that receive the click.
    platform::NotificationManager::SetNotificationNew(id, delayMs, title, message, message, 1, "", 1, 1, "",
                                                      "notify_icon_small", ColorToInt(bgColor), bundleIdentifier(),
                                                      "default", "[LocalNotification]", "NotificationClick");
    return id;
}

int LocalNotification::SendNotification(int id, int64_t delayMs, const std::string& title, const std::string& message,
                                        engine::Color bgColor, bool sound, bool vibrate, bool lights,
                                        const std::string& bigIcon, const std::string& soundName,
                                        const std::string& channel, const std::vector<Action>* actions) {
    Instance();
    if (!K_SDK::Platform::IsRuntimeAndroid()) return id;
    auto native = ToNative(actions);
    // The address of the local list is passed, so it is valid only for the duration of this call.
    platform::NotificationManager::SetNotification(id, delayMs, title, message, message, sound ? 1 : 0, soundName,
                                                   vibrate ? 1 : 0, lights ? 1 : 0, bigIcon, "notify_icon_small",
                                                   ColorToInt(bgColor), bundleIdentifier(), channel,
                                                   actions && !actions->empty() ? &native : nullptr);
    return id;
}

// delayMs is the wait before the first showing and timeoutMs the repeat period, both in
// milliseconds.
int LocalNotification::SendRepeatingNotification(int id, int64_t delayMs, int64_t timeoutMs, const std::string& title,
                                                 const std::string& message, engine::Color bgColor, bool sound,
                                                 bool vibrate, bool lights, const std::string& bigIcon,
                                                 const std::string& soundName, const std::string& channel,
                                                 const std::vector<Action>* actions) {
    Instance();
    if (!K_SDK::Platform::IsRuntimeAndroid()) return id;
    auto native = ToNative(actions);
    platform::NotificationManager::SetRepeatingNotification(
        id, delayMs, title, message, message, timeoutMs, sound ? 1 : 0, soundName, vibrate ? 1 : 0, lights ? 1 : 0,
        bigIcon, "notify_icon_small", ColorToInt(bgColor), bundleIdentifier(), channel,
        actions && !actions->empty() ? &native : nullptr);
    return id;
}

// Converts both times from seconds, so 60 and 3600 become 60000 and 3600000, and switches sound,
// vibration and lights on.
int LocalNotification::SendRepeatingNotificationSpan(int id, int64_t delaySeconds, int64_t timeoutSeconds,
                                                     const std::string& title, const std::string& message,
                                                     engine::Color bgColor) {
    return SendRepeatingNotification(id, delaySeconds * 1000, timeoutSeconds * 1000, title, message, bgColor, true,
                                     true, true, "", "", "default", nullptr);
}

// Chooses an id for the caller. Keep the returned value: it is what CancelNotification needs
// later.
int LocalNotification::SendRepeatingNotificationSpan(int64_t delaySeconds, int64_t timeoutSeconds,
                                                     const std::string& title, const std::string& message,
                                                     engine::Color bgColor) {
    // Seeded once and shared by all calls, without locking, so calls must not overlap on several
    // threads.
    static std::mt19937 random{std::random_device{}()};
    // The range covers the non-negative 32-bit integers, both ends included. Nothing checks the
    // number against ids already in use.
    int id = std::uniform_int_distribution<int>(0, 0x7fffffff)(random);
    return SendRepeatingNotificationSpan(id, delaySeconds, timeoutSeconds, title, message, bgColor);
}

// Withdraws a notification that is still waiting, whereas ClearNotifications removes those already
// showing.
void LocalNotification::CancelNotification(int id) {
    if (K_SDK::Platform::IsRuntimeAndroid()) platform::NotificationManager::CancelPendingNotification(id);
}

void LocalNotification::ClearNotifications() {
    if (K_SDK::Platform::IsRuntimeAndroid()) platform::NotificationManager::ClearShowingNotifications();
}

void LocalNotification::CreateChannel(const std::string& identifier, const std::string& name,
                                      const std::string& description, engine::Color lightColor, bool enableLights,
                                      const std::string& soundName, Importance importance, bool vibrate,
                                      const std::vector<int64_t>& vibrationPattern) {
    // Returns before any conversion, since channels are set up only on Android.
    if (!K_SDK::Platform::IsRuntimeAndroid()) return;
    platform::NotificationManager::CreateChannel(identifier, name, description, static_cast<int>(importance),
                                                 soundName, enableLights ? 1 : 0, ColorToInt(lightColor),
                                                 vibrate ? 1 : 0, vibrationPattern, bundleIdentifier());
}

void LocalNotification::SendTestNotification() {
    // The delay of 999999000 milliseconds is about eleven and a half days, so nothing appears soon
    // after the call.
    SendNotificationNew(999, 999999000LL, "", "", kDefaultColor, nullptr);
    engine::Debug::Log("=== 发送测试通知 ===");
}

// Only stores the id. The handler is left to Update, so a click that arrives before the game has
// set one is kept.
void LocalNotification::NotificationClick(const std::string& id) {
    engine::Debug::Log("============NotificationClick======================:" + id);
    notificationClickStack->push(EngineExtensions::ToInt(id));
}

// Delivers at most one click per frame, and none while no handler is set.
void LocalNotification::Update() {
    if (notificationClickStack->empty() || !*OnNotificationClick) return;
    // The newest click comes first: after clicks 3 and then 7, the handler gets 7 in this frame
    // and 3 in the next. The entry is removed before the handler runs, so a handler that throws
    // does not receive it again.
    int id = notificationClickStack->top();
    notificationClickStack->pop();
    (*OnNotificationClick)(id);
}

size_t LocalNotification::PendingClicks() { return notificationClickStack->size(); }
