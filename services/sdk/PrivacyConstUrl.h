/*
 * Hands out each privacy or terms link by loading the whole setting again and copying one field
 * from it.
 */
#pragma once
#include <string>

#include "services/sdk/PrivacyUrlAsset.h"

// The same eight links as PrivacyUrlAsset, read from its setting (empty when unset).
class PrivacyConstUrl {
public:
    static std::string kestrel_cn_privacy() { return Get().kestrel_cn_privacy; }
    static std::string kestrel_cn_terms() { return Get().kestrel_cn_terms; }
    static std::string kestrel_en_privacy() { return Get().kestrel_en_privacy; }
    static std::string kestrel_en_terms() { return Get().kestrel_en_terms; }
    static std::string partnerA_cn_privacy() { return Get().partnerA_cn_privacy; }
    static std::string partnerA_cn_terms() { return Get().partnerA_cn_terms; }
    static std::string partnerB_cn_privacy() { return Get().partnerB_cn_privacy; }
    static std::string partnerB_cn_terms() { return Get().partnerB_cn_terms; }

private:
    // Returns by value and keeps nothing between calls, so the accessors must copy their string; a
    // reference into this temporary would dangle.
    static PrivacyUrlAsset Get() { return PrivacyUrlAsset::Load().value_or(PrivacyUrlAsset{}); }
};
