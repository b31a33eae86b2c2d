#pragma once
#include <cstdint>
#include <functional>
#include <stack>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/PerRun.h"

namespace engine {
template <class C>
class TypeBuilder;
}

// Schedules the system's local notifications through the native notification manager.
// Lives on the root object "[LocalNotification]", made on first use and kept across loads.
class LocalNotification : public engine::Behaviour {
public:
    enum class Importance { Default = 3, High = 4, Low = 2, Max = 5, Min = 1, None = 0 };

    struct Action {
        std::string Identifier, Title, Icon;
        bool Foreground = true;
        std::string GameObject;             // the handler component's scene object
        std::string HandlerMethod = "OnAction";
    };

    static inline const char* fullClassName = "com.kestrel.sdk.notification.NotificationManager";
    static inline const char* actionClassName = "com.kestrel.sdk.notification.NotificationAction";
    // Called with the id of a tapped notification, one per frame.
    static inline engine::PerRun<std::function<void(int)>> OnNotificationClick;

    // Null when there is no running engine (a warning is logged then).
    static LocalNotification* Instance();
    static std::string bundleIdentifier();

    static bool IsNotificationOpen();
    static void OpenNotificationSetting();

    // 0 when the player has switched notifications off.
    static int SendNotification(int id, int64_t delaySeconds, const std::string& title, const std::string& message);
    static int SendNotificationNew(int id, int64_t delayMs, const std::string& title, const std::string& message,
                                   engine::Color bgColor, const std::vector<Action>* actions);
    static int SendNotification(int id, int64_t delayMs, const std::string& title, const std::string& message,
                                engine::Color bgColor, bool sound, bool vibrate, bool lights,
                                const std::string& bigIcon, const std::string& soundName, const std::string& channel,
                                const std::vector<Action>* actions);
    static int SendRepeatingNotification(int id, int64_t delayMs, int64_t timeoutMs, const std::string& title,
                                         const std::string& message, engine::Color bgColor, bool sound, bool vibrate,
                                         bool lights, const std::string& bigIcon, const std::string& soundName,
                                         const std::string& channel, const std::vector<Action>* actions);
    // The time-span forms: whole seconds; the second draws its id at random.
    static int SendRepeatingNotificationSpan(int id, int64_t delaySeconds, int64_t timeoutSeconds,
                                             const std::string& title, const std::string& message,
                                             engine::Color bgColor);
    static int SendRepeatingNotificationSpan(int64_t delaySeconds, int64_t timeoutSeconds, const std::string& title,
                                             const std::string& message, engine::Color bgColor);
    static void CancelNotification(int id);
    static void ClearNotifications();
    static void CreateChannel(const std::string& identifier, const std::string& name, const std::string& description,
                              engine::Color lightColor, bool enableLights, const std::string& soundName,
                              Importance importance, bool vibrate, const std::vector<int64_t>& vibrationPattern);
    static void SendTestNotification();

    // Native message to "[LocalNotification]".
    void NotificationClick(const std::string& id);
    static void Reflect(engine::TypeBuilder<LocalNotification>& t);
    void Update() override;

    static int32_t ColorToInt(engine::Color c);
    static size_t PendingClicks();

private:
    static inline engine::PerRun<std::stack<int>> notificationClickStack;
};
