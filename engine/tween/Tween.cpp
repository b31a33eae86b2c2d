/*
 * Logs the one warning shared by the setters that SetBeforeStart turns down.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Debug.h"

namespace engine {

void WarnTweenOptionIgnored() {
    Debug::LogWarning("tween: loops, delay and relative cannot change once a tween has started or is in a sequence");
}

}  // namespace engine
