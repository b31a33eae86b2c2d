/*
 * Keeps notification schedules and channels in process memory. The three Set methods build a
 * record through Make and store it through Put, which leaves at most one record per id. Click
 * looks a record up by id and sends its click message through AppUtils, while the accessors expose
 * the recorded lists. Everything works on one shared state object without locking, so callers must
 * serialise their calls. No time is measured here: a delay is only stored, and a record stays
 * until it is replaced, cancelled or reset.
 */
#include "platform/native/NotificationManager.h"

#include <algorithm>

#include "platform/native/AppUtils.h"

namespace platform {

namespace {
// Ids are unique within scheduled because Put removes the old record first; channels has no such
// rule and may repeat an identifier.
struct State {
    std::vector<NotificationManager::Scheduled> scheduled;
    std::vector<NotificationManager::Channel> channels;
    int cleared = 0;
};
// The function-local static is built on first use, so it does not depend on the initialisation
// order of other translation units.
State& S() {
    static State s;
    return s;
}

// A new schedule under an id replaces the pending one, as the native alarm does.
void Put(NotificationManager::Scheduled n) {
    auto& list = S().scheduled;
    // remove_if shifts the survivors forward and erase cuts off the tail: with ids 1, 2, 3 and a
    // new 2, the order becomes 1, 3, 2.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& o) { return o.id == n.id; }), list.end());
    // The new record must end up last, because SetRepeatingNotification patches it through back().
    list.push_back(std::move(n));
}
}  // namespace

namespace {
// Fills the fields that the three Set methods share and leaves timeout, click target and actions
// at their defaults for the caller. The int switches become bool by comparison with 0, so 1, 2 and
// -1 all mean on.
NotificationManager::Scheduled Make(const char* method, int id, int64_t delayMs, const std::string& title,
                                    const std::string& message, const std::string& ticker, int sound,
                                    const std::string& soundName, int vibrate, int lights, const std::string& bigIcon,
                                    const std::string& smallIcon, int32_t bgColor, const std::string& bundle,
                                    const std::string& channel) {
    NotificationManager::Scheduled n;
    n.method = method;
    n.id = id;
    n.delayMs = delayMs;
    n.title = title;
    n.message = message;
    n.ticker = ticker;
    n.sound = sound != 0;
    n.soundName = soundName;
    n.vibrate = vibrate != 0;
    n.lights = lights != 0;
    n.bigIcon = bigIcon;
    n.smallIcon = smallIcon;
    n.color = bgColor;
    n.bundle = bundle;
    n.channel = channel;
    return n;
}
}  // namespace

void NotificationManager::SetNotificationNew(int id, int64_t delayMs, const std::string& title,
                                             const std::string& message, const std::string& ticker, int sound,
                                             const std::string& soundName, int vibrate, int lights,
                                             const std::string& bigIcon, const std::string& smallIcon,
                                             int32_t bgColor, const std::string& bundle, const std::string& channel,
                                             const std::string& clickObject, const std::string& clickMethod) {
    Scheduled n = Make("SetNotificationNew", id, delayMs, title, message, ticker, sound, soundName, vibrate, lights,
                       bigIcon, smallIcon, bgColor, bundle, channel);
    // No other Set method fills the click target, so rescheduling this id through SetNotification
    // also takes away its answer to Click.
    n.clickObject = clickObject;
    n.clickMethod = clickMethod;
    Put(std::move(n));
}

void NotificationManager::SetNotification(int id, int64_t delayMs, const std::string& title,
                                          const std::string& message, const std::string& ticker, int sound,
                                          const std::string& soundName, int vibrate, int lights,
                                          const std::string& bigIcon, const std::string& smallIcon, int32_t bgColor,
                                          const std::string& bundle, const std::string& channel,
                                          const std::vector<Action>* actions) {
    Scheduled n = Make("SetNotification", id, delayMs, title, message, ticker, sound, soundName, vibrate, lights,
                       bigIcon, smallIcon, bgColor, bundle, channel);
    // A null pointer leaves the list empty; otherwise the actions are copied and the caller's
    // vector may be destroyed after the call.
    if (actions) n.actions = *actions;
    Put(std::move(n));
}

void NotificationManager::SetRepeatingNotification(int id, int64_t delayMs, const std::string& title,
                                                   const std::string& message, const std::string& ticker,
                                                   int64_t timeoutMs, int sound, const std::string& soundName,
                                                   int vibrate, int lights, const std::string& bigIcon,
                                                   const std::string& smallIcon, int32_t bgColor,
                                                   const std::string& bundle, const std::string& channel,
                                                   const std::vector<Action>* actions) {
    // Going through SetNotification keeps replacement by id the same for both kinds; the method
    // name it records is overwritten below.
    SetNotification(id, delayMs, title, message, ticker, sound, soundName, vibrate, lights, bigIcon, smallIcon,
                    bgColor, bundle, channel, actions);
    // Put has just appended the record, so the list is not empty and back() is this one. The
    // reference would dangle if the vector grew before the last use.
    auto& n = S().scheduled.back();
    n.method = "SetRepeatingNotification";
    n.timeoutMs = timeoutMs;
}

void NotificationManager::CancelPendingNotification(int id) {
    auto& list = S().scheduled;
    // An id that is not pending matches nothing and leaves the list as it was.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& o) { return o.id == id; }), list.end());
}

// Counts the request only; pending records are untouched.
void NotificationManager::ClearShowingNotifications() { ++S().cleared; }

void NotificationManager::CreateChannel(const std::string& identifier, const std::string& name,
                                        const std::string& description, int importance, const std::string& soundName,
                                        int enableLights, int32_t lightColor, int vibrate,
                                        const std::vector<int64_t>& vibrationPattern, const std::string& bundle) {
    // The braces fill Channel by position, so a field moved in the struct must be moved here too.
    S().channels.push_back({identifier, name, description, importance, soundName, enableLights != 0, lightColor,
                            vibrate != 0, vibrationPattern, bundle});
}

bool NotificationManager::Click(int id) {
    // Ids are unique, so the first match is the only one. A record with an empty clickObject is
    // treated like an unknown id: no message and false.
    for (auto& n : S().scheduled)
        if (n.id == id && !n.clickObject.empty()) {
            // The id travels as decimal text, so id 7 sends "7". The record stays in the list and
            // can be clicked again.
            AppUtils::SendMessage(n.clickObject, n.clickMethod, std::to_string(id));
            return true;
        }
    return false;
}

// The result is a live view, not a snapshot: later Set, Cancel or Reset calls change it and can
// invalidate iterators into it.
const std::vector<NotificationManager::Scheduled>& NotificationManager::scheduled() { return S().scheduled; }
const std::vector<NotificationManager::Channel>& NotificationManager::channels() { return S().channels; }
int NotificationManager::cleared() { return S().cleared; }
// Assigns an empty state over the old one, so references handed out earlier by the accessors stay
// valid and see empty lists.
void NotificationManager::Reset() { S() = State{}; }

}  // namespace platform
