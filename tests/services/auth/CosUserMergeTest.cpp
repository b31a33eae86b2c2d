// The flow's fetch of the cloud user record: what it fills and when it counts as done.
#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "foundation/storage/UserData.h"
#include "services/auth/AuthData.h"
#include "services/auth/Authentication_Flow.h"
#include "services/sdk/Tools.h"
#include "tests/services/cloud/CosWorld.h"

namespace {

using Kestrel::Core::UserData;

class CosUserMergeTest : public testing_support::CosWorld {
protected:
    void SeedCloudRecord() {
        cloud->SeedObject("mainland-1", "user/" + K_SDK::Tools::GetTkID() + ".txt",
                          R"({"tkId":"cloud-tk","idName":"云端","idNumber":"110101199003071234","authID":null,"gameTotalTime":7})");
    }
};

TEST_F(CosUserMergeTest, FetchFillsOnlyTheEmptyFieldsOfTheHeldRecord) {
    mgr().Init(CosProjectName::other, Root() + "/kestrel", CosRegionType::CN);
    SeedCloudRecord();
    UserData::SetIDName("本机");  // held: a name, no number, no token
    Authentication_Flow::CheckGetUser();
    ASSERT_TRUE(Wait([] { return AuthData::IsGetCosUser(); }));
    const UserData& held = UserData::GetData();
    EXPECT_EQ(held.idName, "本机");
    EXPECT_EQ(held.idNumber, "110101199003071234");
    EXPECT_EQ(held.tkId, "cloud-tk");
}

TEST_F(CosUserMergeTest, AnAnswerBeforeTheCloudSaveStartsIsNoFetch) {
    SeedCloudRecord();
    Authentication_Flow::CheckGetUser();
    Step(3);
    EXPECT_FALSE(AuthData::IsGetCosUser());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("AuthCosGetUser"));
    // Once started, the next check fetches.
    mgr().Init(CosProjectName::other, Root() + "/kestrel", CosRegionType::CN);
    Authentication_Flow::CheckGetUser();
    ASSERT_TRUE(Wait([] { return AuthData::IsGetCosUser(); }));
    EXPECT_EQ(UserData::GetData().idNumber, "110101199003071234");
}

}  // namespace
