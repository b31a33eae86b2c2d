/*
 * Builds the links in one pass over a JSON resource: a key of a link's own wins, otherwise a
 * kestrel link is joined from its site and fixed path, and a partner link stays empty.
 */
#include "services/sdk/PrivacyUrlAsset.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "services/sdk/PrivacyConstUrl.h"

std::optional<PrivacyUrlAsset> PrivacyUrlAsset::Load() {
    auto text = engine::Resources::LoadText("KSDK/PrivacyUrlAsset");
    if (!text) return std::nullopt;
    // With exceptions off, damaged text gives a discarded value, which the object check below
    // turns into none.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    try {
        PrivacyUrlAsset a;
        const std::string cn = doc.value("cnSite", std::string{}), en = doc.value("enSite", std::string{});
        // An empty site keeps the link empty instead of leaving a bare path such as "/terms.html".
        auto onSite = [](const std::string& site, const char* path) { return site.empty() ? site : site + path; };
        a.kestrel_cn_privacy = doc.value("kestrel_cn_privacy", onSite(cn, PrivacyConstUrl::kestrel_cn_privacy));
        a.kestrel_cn_terms = doc.value("kestrel_cn_terms", onSite(cn, PrivacyConstUrl::kestrel_cn_terms));
        a.kestrel_en_privacy = doc.value("kestrel_en_privacy", onSite(en, PrivacyConstUrl::kestrel_en_privacy));
        a.kestrel_en_terms = doc.value("kestrel_en_terms", onSite(en, PrivacyConstUrl::kestrel_en_terms));
        a.partnerA_cn_privacy = doc.value("partnerA_cn_privacy", std::string{});
        a.partnerA_cn_terms = doc.value("partnerA_cn_terms", std::string{});
        a.partnerB_cn_privacy = doc.value("partnerB_cn_privacy", std::string{});
        a.partnerB_cn_terms = doc.value("partnerB_cn_terms", std::string{});
        return a;
    } catch (const nlohmann::json::exception&) {
        // A key that holds something other than text, such as a number, throws in value(), so one
        // bad entry drops all the links.
        return std::nullopt;
    }
}
