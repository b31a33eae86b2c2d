/*
 * Puts the static state of the build settings, the SDK tools, the platform layer and the log back
 * through each one's own test hook.
 */
#include "tests/foundation/KestrelWorld.h"

#include "foundation/core/BuildSetting.h"
#include "foundation/core/Log.h"
#include "services/sdk/Platform.h"
#include "services/sdk/Tools.h"

namespace testing_support {

void KestrelWorld::ResetStatics() {
    Kestrel::Core::BuildSetting::ResetForTests();
    K_SDK::Tools::ResetForTests();
    K_SDK::Platform::ResetForTests();
    Log::ResetForTests();
}

}  // namespace testing_support
