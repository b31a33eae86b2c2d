// What one player's temporary keys open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/core/HttpClient.h"
#include "services/cloud/COSPostData.h"
#include "services/cloud/CosXmlClient.h"
#include "services/sdk/Tools.h"
#include "tests/services/cloud/CosWorld.h"

namespace {

// Player A stores and fetches a user record and a save archive through the manager, which makes
// the test cloud issue temporary keys. The test then takes each issued key and tries it on two
// objects of player B with a bare client. Reads and writes must both be refused and B's objects
// must stay as they were. A last step asks the key service itself for scopes wider than one
// object.
class CosScopeTest : public testing_support::CosWorld {
protected:
    // Takes a member pointer because PutData and GetData share one signature. The result is empty
    // if no answer came, and the failed Wait is already recorded.
    std::optional<CosRet> Await(void (CosMgr::*op)(const std::string&, CosMgr::RetAction), const std::string& id) {
        std::optional<CosRet> got;
        (mgr().*op)(id, [&](const CosRet& r) { got = r; });
        EXPECT_TRUE(Wait([&] { return got.has_value(); }));
        return got;
    }
    std::optional<CosRet> PutData(const std::string& id) { return Await(&CosMgr::PutData, id); }
    std::optional<CosRet> GetData(const std::string& id) { return Await(&CosMgr::GetData, id); }
    bool Zip() {
        std::optional<bool> ok;
        CosZipUtil::ZipData([&](bool r) { ok = r; }, false);
        EXPECT_TRUE(Wait([&] { return ok.has_value(); }));
        return ok.value_or(false);
    }
    void WriteSaves() {
        Write("Setting", "\xEF\xBB\xBF{\"keys\":[\"Gold\"],\"values\":[\"5\"]}");
        Write("kestrel/kestrel.data", R"({"tkId":"t","gameTotalTime":40})");
    }
    void InitOther() { mgr().Init(CosProjectName::other, Root() + "/kestrel", CosRegionType::CN); }
};

// Keys open one object: player A's keys reach neither player B's record nor B's archive, and the
// key service refuses a credential for a whole folder.
TEST_F(CosScopeTest, OnePlayersKeysOpenNoOtherPlayersObjects) {
    WriteSaves();
    InitOther();
    const std::string a = K_SDK::Tools::GetTkID();
    // B's objects are placed straight into the cloud, without an upload, so no key has to be
    // issued for them and the loop below tests the keys A's calls obtained.
    cloud->SeedObject("mainland-1", "user/B-device.txt", R"({"idName":"B","idNumber":"110101200001011234"})");
    cloud->SeedObject("mainland-1", "other/data/B/clouddata.zip", "B's archive");
    mgr().PutUser();
    // PutUser is given no callback here, so the object's arrival in the cloud is the sign that it
    // finished. GetUser needs the record to exist.
    ASSERT_TRUE(Wait([&] { return cloud->Object("mainland-1", "user/" + a + ".txt").has_value(); }));
    std::optional<CosRet> got;
    mgr().GetUser([&](const CosRet& r) { got = r; });
    ASSERT_TRUE(Wait([&] { return got.has_value(); }));
    ASSERT_EQ(got->code, 0) << got->msg;
    ASSERT_TRUE(Zip());
    // The upload comes before the download so that there is an archive under this id to fetch.
    ASSERT_EQ(PutData("A")->code, 0);
    ASSERT_EQ(GetData("A")->code, 0);

    // Calling the client directly leaves out the manager's own choice of object names, so a
    // refusal has to come from the cloud.
    CosXmlClient client({"ap-chengdu", true, false});
    for (const auto& keys : cloud->issued()) {
        CosCredential credential{keys.secretId, keys.secretKey, keys.token, 0, keys.expire};
        for (const std::string key : {"user/B-device.txt", "other/data/B/clouddata.zip"}) {
            SCOPED_TRACE(keys.action + " key for " + keys.scope + " on " + key);
            std::optional<CosXmlResult> read, written;
            // Both directions are tried with every key, whichever action it was issued for.
            client.GetObject({"mainland-1", key, ""}, credential, Root() + "/probe", "got", [&](const CosXmlResult& r) { read = r; });
            client.PutObject({"mainland-1", key, ""}, credential, "overwritten", [&](const CosXmlResult& r) { written = r; });
            ExpectError("");
            ASSERT_TRUE(Wait([&] { return read && written; }));
            EXPECT_EQ(read->httpStatus, 403);
            EXPECT_EQ(read->errorCode, "AccessDenied");
            EXPECT_EQ(written->httpStatus, 403);
            // The error reply must not end up on disk as if it were the downloaded object.
            EXPECT_FALSE(std::filesystem::exists(Root() + "/probe/got"));
        }
    }
    // A 403 alone would not prove that the write had no effect, so the stored contents are
    // compared as well.
    EXPECT_EQ(cloud->Object("mainland-1", "user/B-device.txt"), R"({"idName":"B","idNumber":"110101200001011234"})");
    EXPECT_EQ(cloud->Object("mainland-1", "other/data/B/clouddata.zip"), "B's archive");

    // A credential for every record under "user" (or every archive of a player) gets no keys.
    for (const std::string scope : {"user", "user/", "other/data/B", "user/*"}) {
        SCOPED_TRACE(scope);
        auto body = COSPostData::Make("get", kWord, cloud->now(), scope, kKey);
        // A body is built even for these wide scopes, so the refusal checked below is the
        // service's and not the client's.
        ASSERT_TRUE(body);
        std::optional<Kestrel::Core::HttpRet> reply;
        Kestrel::Core::HttpClient::Post(cloud->Base() + "/cos/tmpkey", body->ToJson(),
                                        [&](const Kestrel::Core::HttpRet& r) { reply = r; });
        ASSERT_TRUE(Wait([&] { return reply.has_value(); }));
        // A reply without err_code reads as 0 and fails the check, so silence does not count as a
        // refusal.
        EXPECT_EQ(nlohmann::json::parse(reply->text()).value("err_code", 0), 6) << reply->text();
    }
}

}  // namespace
