#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace Kestrel::Core {

// A one-shot text download that a caller runs as a routine on its own host:
//     host->StartCoroutine(WWWRequest::IRequest(url, onReadResult));
// The host's object is kept across scene loads once the component runs.
class WWWRequest : public engine::Behaviour {
public:
    // A stalled server would otherwise hold the caller for good (seconds; tests shorten it).
    static inline int timeoutSeconds = 15;
    // The holiday calendar: a list of dates.
    static constexpr uint64_t kMaxReplyBytes = 64 * 1024;

    void Start() override;
    // onReadResult gets the body, or the empty text after a failure (then a warning follows).
    static engine::Routine IRequest(std::string url, std::function<void(const std::string&)> onReadResult);
};

}  // namespace Kestrel::Core
