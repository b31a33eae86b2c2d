// The walkthrough scripts' parser.
#include "devtools/walkthrough/Walkthrough.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = devtools::Walkthrough::Parse(fuzz::Text(data, size), "fuzz.walk", error);
    // Parse must either give a script or say why it did not; a silent refusal aborts.
    fuzz::Require(script || !error.empty());
    return 0;
}
