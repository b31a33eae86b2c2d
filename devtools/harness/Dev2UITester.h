#pragma once

namespace Kestrel::Develope {

// Files a sample button deep in the developer panel, making the pages on its path.
class Dev2UITester {
public:
    static void StartTest();
};

}  // namespace Kestrel::Develope
