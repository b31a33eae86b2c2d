/*
 * Holds the retry, listener and precondition logic common to the unit controllers. A failed load
 * schedules a later Load on the main thread, a successful one resets the delay, and a dismissal
 * notifies the listeners before reloading.
 */
#include "services/ads/MaxAdUnitController.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "foundation/core/K_SDK_DelayCallAction.h"

float MaxAdUnitController::RetryDelay(int attempt) {
    // Attempt 3 gives 1 << 3 = 8 seconds; attempt 9 is clamped to 6 and gives 64, which also keeps
    // the shift in range.
    return static_cast<float>(1 << std::clamp(attempt, 0, 6));
}

MaxAdUnitController::Token MaxAdUnitController::AddOnADDismissedEvent(std::function<void(const std::string&)> action) {
    // Add refuses an empty action, and any action before the controller is initialised and has its
    // unit id.
    return Add(OnADDismissedEventL, std::move(action));
}

void MaxAdUnitController::RemoveOnADDismissedEvent(Token token) { Remove(OnADDismissedEventL, token); }

// The next failure starts again at 2 seconds.
void MaxAdUnitController::OnLoaded() { retryAttempt = 0; }

void MaxAdUnitController::OnLoadFailed() {
    int attempt = ++retryAttempt;
    float seconds = RetryDelay(attempt);
    // A weak pointer, so a waiting retry does not keep the controller alive; if it is gone by
    // then, nothing loads.
    std::weak_ptr<MaxAdUnitController> self = weak_from_this();
    // The delayed-call host lives on the main thread.
    engine::MainThreadQueue::Enqueue([self, seconds] {
        auto* delayed = K_SDK::DelayCallAction::Instance();
        // Without a host the retry is dropped.
        if (!delayed) return;
        delayed->DelayStart(seconds, [self] {
            if (auto controller = self.lock()) controller->Load();
        });
    });
}

void MaxAdUnitController::OnDismissed(const std::string& unit) {
    // Listeners run on the calling thread, so a slow one holds back the reload.
    Call(OnADDismissedEventL, unit);
    Load();
}

bool MaxAdUnitController::CheckInitAndAdId(const char* notInitLog, const char* noAdIdLog) const {
    if (!isInit) {
        engine::Debug::Log(notInitLog);
        return false;
    }
    if (!isSetAdId) {
        engine::Debug::Log(noAdIdLog);
        return false;
    }
    return true;
}

void MaxAdUnitController::StoreAdId(const std::string& unit) {
    adUnitId = unit;
    isSetAdId = true;
}
