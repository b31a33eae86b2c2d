#pragma once
#include <cstdint>

namespace engine {

// The back key's release edge (Escape on a desktop). A release pushed now is seen during the next
// frame only, as a key-up of that frame.
class KeyState {
public:
    // Any time between or during frames (front end, tests).
    static void PushBackKeyUp();
    // The back key was released in the current frame.
    static bool GetBackKeyUp();
    static void Reset();
};

}  // namespace engine
