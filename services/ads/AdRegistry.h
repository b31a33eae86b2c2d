#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/ads/AdBase.h"

namespace K_SDK {

// The registered network wrappers, in registration order.
using AdRegistry = std::vector<std::pair<ADTYPE, std::shared_ptr<AdBase>>>;

// A readiness answer with the names of every ready network, each followed by ",".
struct AdReady {
    bool ready = false;
    std::string names;
};

namespace ad_registry {
AdBase* Find(const AdRegistry& registry, ADTYPE type);
// Neither A_Auto nor A_Config: a request for that one network.
inline bool IsNamed(ADTYPE t) { return t != ADTYPE::A_Auto && t != ADTYPE::A_Config; }
// The device's language is Chinese Simplified (the priority lists differ).
bool IsZhHans();
// The list, then every registered type not yet in it, in registry order.
std::vector<ADTYPE> WithRegistered(const AdRegistry& registry, std::vector<ADTYPE> list);
// Walks the registry with test (asked with A_Auto); a named type answers for itself only.
template <class Test>
AdReady Ready(const AdRegistry& registry, ADTYPE adtype, Test test) {
    AdReady answer;
    if (registry.empty()) return answer;
    for (auto& [type, ad] : registry)
        if (test(*ad)) {
            answer.names += ToString(type) + ",";
            answer.ready = true;
        }
    if (IsNamed(adtype)) {
        AdBase* ad = Find(registry, adtype);
        answer.ready = ad && test(*ad);
    }
    return answer;
}
}  // namespace ad_registry

}  // namespace K_SDK
