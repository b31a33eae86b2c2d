#pragma once
#include "tests/support/TestWorld.h"

namespace testing_support {

// The test world of the system's suites. Its cached build facts are per-run state (engine::PerRun),
// cleared when each test's player is torn down.
class KestrelWorld : public TestWorld {};

}  // namespace testing_support
