#pragma once
#include "tests/support/TestWorld.h"

namespace testing_support {

// A test world that also clears the system's cached build facts.
class KestrelWorld : public TestWorld {
protected:
    void ResetStatics() override;
};

}  // namespace testing_support
