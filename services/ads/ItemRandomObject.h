#pragma once
#include <string>

#include "services/ads/ADTYPE.h"
#include "services/ads/RandomObject.h"

namespace K_SDK {

// A network in the weighting configuration: its position in the source list, its name and type.
class ItemRandomObject : public RandomObject {
public:
    int item = 0;
    std::string name;
    ADTYPE adtype = ADTYPE::A_Auto;
};

}  // namespace K_SDK
