#pragma once

namespace platform {

// Stand-ins for the phone's native side and the vendors' SDKs live in this library.
const char* StandInName();

}  // namespace platform
