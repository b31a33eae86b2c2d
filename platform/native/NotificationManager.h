/*
 * Declares a notification record driven wholly through static methods, so no instance is needed
 * and all callers share one state. A caller schedules with one of the Set methods, reads the
 * outcome through scheduled(), and replays a tap with Click. Channels are kept apart from
 * schedules, and scheduling does not check that its channel was created. Reset brings lists and
 * counter back to their starting values, which matters when independent runs share a process.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Stand-in of the maker's native notification manager (static methods on the native side).
// Scheduled notifications are recorded; a click is reported back as the native message that the
// schedule named (object and method), as the real manager does.
class NotificationManager {
public:
    // Stored with the schedule as data. Click does not look at gameObject or handlerMethod; it
    // uses the click target of the Scheduled record.
    struct Action {
        std::string identifier, title, icon, gameObject, handlerMethod;
        bool foreground = true;
    };
    struct Scheduled {
        std::string method;  // "SetNotificationNew", "SetNotification" or "SetRepeatingNotification"
        // Key of the record across all three Set methods: a repeating notification with id 5
        // replaces a plain one with id 5.
        int id = 0;
        // Stored as given, without a range check, so zero and negative values are kept.
        int64_t delayMs = 0;
        int64_t timeoutMs = 0;  // repeating only
        std::string title, message, ticker;
        bool sound = false, vibrate = false, lights = false;
        std::string soundName, bigIcon, smallIcon;
        int32_t color = 0;
        std::string bundle, channel;
        // An empty clickObject marks a record that does not respond to Click; clickMethod is not
        // checked.
        std::string clickObject, clickMethod;  // SetNotificationNew only
        std::vector<Action> actions;
    };
    // CreateChannel initialises this struct by position, so the order of the fields matters.
    struct Channel {
        std::string identifier, name, description;
        int importance = 0;
        std::string soundName;
        bool enableLights = false;
        int32_t lightColor = 0;
        bool vibrate = false;
        std::vector<int64_t> vibrationPattern;
        std::string bundle;
    };

    static void SetNotificationNew(int id, int64_t delayMs, const std::string& title, const std::string& message,
                                   const std::string& ticker, int sound, const std::string& soundName, int vibrate,
                                   int lights, const std::string& bigIcon, const std::string& smallIcon,
                                   int32_t bgColor, const std::string& bundle, const std::string& channel,
                                   const std::string& clickObject, const std::string& clickMethod);
    static void SetNotification(int id, int64_t delayMs, const std::string& title, const std::string& message,
                                const std::string& ticker, int sound, const std::string& soundName, int vibrate,
                                int lights, const std::string& bigIcon, const std::string& smallIcon, int32_t bgColor,
                                const std::string& bundle, const std::string& channel,
                                const std::vector<Action>* actions);
    // Takes the arguments of SetNotification plus timeoutMs, placed between ticker and sound. The
    // neighbouring integers convert silently, so swapped arguments would still compile.
    static void SetRepeatingNotification(int id, int64_t delayMs, const std::string& title,
                                         const std::string& message, const std::string& ticker, int64_t timeoutMs,
                                         int sound, const std::string& soundName, int vibrate, int lights,
                                         const std::string& bigIcon, const std::string& smallIcon, int32_t bgColor,
                                         const std::string& bundle, const std::string& channel,
                                         const std::vector<Action>* actions);
    static void CancelPendingNotification(int id);
    // Leaves scheduled() unchanged; the only visible effect is that cleared() rises by one.
    static void ClearShowingNotifications();
    static void CreateChannel(const std::string& identifier, const std::string& name, const std::string& description,
                              int importance, const std::string& soundName, int enableLights, int32_t lightColor,
                              int vibrate, const std::vector<int64_t>& vibrationPattern, const std::string& bundle);

    // The user taps a scheduled notification: its click message is sent back.
    static bool Click(int id);

    // The reference stays bound to the shared list, so copy it to compare the state before and
    // after a call.
    static const std::vector<Scheduled>& scheduled();
    static const std::vector<Channel>& channels();
    // Number of ClearShowingNotifications calls since the start or the last Reset.
    static int cleared();
    static void Reset();
};

}  // namespace platform
