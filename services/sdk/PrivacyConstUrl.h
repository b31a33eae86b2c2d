#pragma once

// The paths of the maker's privacy and terms pages: the Chinese ones on its Chinese site, the others
// on its international site. The sites, and the partner brands' pages, are deployment settings
// (PrivacyUrlAsset). Nothing reads them: the links in use come from the build record.
struct PrivacyConstUrl {
    static constexpr const char* kestrel_cn_privacy = "/privacy_cn.html";
    static constexpr const char* kestrel_cn_terms = "/terms_cn.html";
    static constexpr const char* kestrel_en_privacy = "/privacy.html";
    static constexpr const char* kestrel_en_terms = "/terms.html";
};
