/*
 * Turns the JSON text of a built-in resource into the link record, giving either a whole record or
 * none.
 */
#include "services/sdk/PrivacyUrlAsset.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"

std::optional<PrivacyUrlAsset> PrivacyUrlAsset::Load() {
    auto text = engine::Resources::LoadText("KSDK/PrivacyUrlAsset");
    if (!text) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // next check catches it too.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    // An absent key gives an empty string, but value() throws when a key holds another type.
    try {
        PrivacyUrlAsset a;
        a.kestrel_cn_privacy = doc.value("kestrel_cn_privacy", std::string{});
        a.kestrel_cn_terms = doc.value("kestrel_cn_terms", std::string{});
        a.kestrel_en_privacy = doc.value("kestrel_en_privacy", std::string{});
        a.kestrel_en_terms = doc.value("kestrel_en_terms", std::string{});
        a.partnerA_cn_privacy = doc.value("partnerA_cn_privacy", std::string{});
        a.partnerA_cn_terms = doc.value("partnerA_cn_terms", std::string{});
        a.partnerB_cn_privacy = doc.value("partnerB_cn_privacy", std::string{});
        a.partnerB_cn_terms = doc.value("partnerB_cn_terms", std::string{});
        return a;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}
