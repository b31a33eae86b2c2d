#pragma once
#include <optional>
#include <string>

// The maker's and its partners' fixed privacy and terms links. Nothing reads them: the links in use
// come from the build record. Hosts are settings: the deployment's "KSDK/PrivacyUrlAsset" names the
// maker's sites ("cnSite", "enSite"), whose links default to the fixed paths of PrivacyConstUrl, and
// may give any of the eight links whole.
struct PrivacyUrlAsset {
    std::string kestrel_cn_privacy;
    std::string kestrel_cn_terms;
    std::string kestrel_en_privacy;
    std::string kestrel_en_terms;
    std::string partnerA_cn_privacy;
    std::string partnerA_cn_terms;
    std::string partnerB_cn_privacy;
    std::string partnerB_cn_terms;

    // None when the setting is missing or damaged.
    static std::optional<PrivacyUrlAsset> Load();
};
