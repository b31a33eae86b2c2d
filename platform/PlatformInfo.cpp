/*
 * Returns a string literal, which callers must not free.
 */
#include "platform/PlatformInfo.h"

namespace platform {

const char* StandInName() { return "desktop stand-in"; }

}  // namespace platform
