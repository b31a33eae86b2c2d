#pragma once
#include <functional>

#include "engine/assets/Asset.h"

using LoadFinishCallBack = std::function<void(engine::AssetPtr)>;
