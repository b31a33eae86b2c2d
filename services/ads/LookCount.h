#pragma once
#include "services/ads/ADTYPE.h"

namespace K_SDK {

// The network of the last weighted pick and how many picks in a row chose it.
struct LookCount {
    ADTYPE type = ADTYPE::A_Auto;
    int count = 0;
};

}  // namespace K_SDK
