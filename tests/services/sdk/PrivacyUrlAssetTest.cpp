/*
 * Checks how PrivacyUrlAsset::Load turns its JSON resource into links: site plus fixed path,
 * unless the JSON gives the whole link.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "services/sdk/PrivacyUrlAsset.h"
#include "tests/foundation/KestrelWorld.h"

namespace {

class PrivacyUrlAssetTest : public testing_support::KestrelWorld {};

TEST_F(PrivacyUrlAssetTest, MakersLinksAreItsSitesWithTheFixedPathsUnlessGivenWhole) {
    engine::Resources::SetOverride("KSDK/PrivacyUrlAsset",
                                   R"({"cnSite":"https://cn.test","enSite":"https://en.test",)"
                                   R"("kestrel_en_terms":"https://legal.test/terms","partnerA_cn_privacy":"https://p.test/a"})");
    auto a = PrivacyUrlAsset::Load();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kestrel_cn_privacy, "https://cn.test/privacy_cn.html");
    EXPECT_EQ(a->kestrel_cn_terms, "https://cn.test/terms_cn.html");
    EXPECT_EQ(a->kestrel_en_privacy, "https://en.test/privacy.html");
    // enSite is set too, but the whole link given for this one field wins, while its neighbour
    // kestrel_en_privacy is still built from the site.
    EXPECT_EQ(a->kestrel_en_terms, "https://legal.test/terms");
    EXPECT_EQ(a->partnerA_cn_privacy, "https://p.test/a");
    // Partner links are not built from the sites, so one that is not given stays empty.
    EXPECT_EQ(a->partnerB_cn_terms, "");

    // Without sites there are no links: no host is made up.
    engine::Resources::SetOverride("KSDK/PrivacyUrlAsset", "{}");
    a = PrivacyUrlAsset::Load();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kestrel_cn_privacy, "");
    // Text that cannot be parsed gives no asset at all, whereas an empty object gives an asset
    // with empty links.
    engine::Resources::SetOverride("KSDK/PrivacyUrlAsset", "not json");
    EXPECT_FALSE(PrivacyUrlAsset::Load());
}

}  // namespace
