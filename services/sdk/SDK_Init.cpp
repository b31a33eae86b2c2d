#include "services/sdk/SDK_Init.h"

// Stand-in: the SDK entry is not built yet, so there is nothing to start.
void SDK_Init::SDKInit(engine::GameObject*) {}
