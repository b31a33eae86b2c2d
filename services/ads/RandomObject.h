#pragma once

namespace K_SDK {

// An entry of a weighted pick.
class RandomObject {
public:
    int Weight = 0;
};

}  // namespace K_SDK
