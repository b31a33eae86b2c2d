// Templates as the bundles carry them.
#include "engine/template/Template.h"
#include "fuzz/FuzzSupport.h"

// Any bytes may be refused, but a refusal must carry a reason: no template and an empty error
// aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    std::string error;
    auto parsed = engine::Template::Parse(fuzz::Text(data, size), "fuzz", error);
    fuzz::Require(parsed || !error.empty());
    return 0;
}
