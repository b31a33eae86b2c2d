/*
 * Drives the cloud-save manager through whole exchanges with a loopback server that plays the time
 * source, the key service and the object store. An exchange asks the time, then a temporary key,
 * then the store, so many tests count the requests at each stage to show where it stopped.
 * Operations answer through callbacks, and the fixture's helpers run the world until the answer is
 * in. Zip has to come before PutData, which sends the packed file under cos_temp/put, and UnZip
 * restores what GetData left in cos_temp/get.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <regex>
#include <set>

#include "foundation/core/TimeMgr.h"
#include "foundation/storage/UserData.h"
#include "foundation/time/HttpTimeClient.h"
#include "services/cloud/CosArgs.h"
#include "services/cloud/CosTime.h"
#include "services/cloud/CosZipUtil.h"
#include "services/sdk/Tools.h"
#include "tests/services/cloud/CosWorld.h"
#include "tests/support/CasePrinter.h"

namespace {

using testing_support::operator<<;

using testing_support::LoopbackCosCloud;
using testing_support::ScriptedReply;

// Adds a sample save folder and blocking forms of the manager's calls to the cloud world. The
// helpers return an optional that stays empty when no answer came within the wait, so tests assert
// it before reading the code.
class CosMgrTest : public testing_support::CosWorld {
protected:
    // A small but real save folder.
    void WriteSaves() {
        // The escaped bytes are a UTF-8 byte order mark, which the round trip has to bring back
        // along with the text.
        Write("Setting", "\xEF\xBB\xBF{\"keys\":[\"Mission0\",\"Gold\"],\"values\":[\"1\",\"5\"]}");
        Write("Mission1", "\xEF\xBB\xBF{\"keys\":[\"Door\"],\"values\":[\"1\"]}");
        Write("Mission1Bag", "\xEF\xBB\xBF{\"target\":[\"Broom\"]}");
        Write("GameTips", "\xEF\xBB\xBF{\"target\":[\"Tip1\"]}");
        Write("kestrel/kestrel.data", R"({"tkId":"t","idName":null,"idNumber":null,"authID":null,"gameTotalTime":40})");
        // The length is given because the text holds a zero byte: 15 letters, the zero and two
        // more bytes make 18. Without it the string would end at the zero.
        Write("kestrel/db/data.db", std::string("SQLite format 3\0\x01\x02", 18));
        Write("kestrel/data/chapter/notes.txt", "deep file");
        // Present so that a restore has something to clear out of Backup.
        Write("Backup/Setting", "old backup");
    }

    std::optional<CosRet> GetData(const std::string& id) {
        std::optional<CosRet> got;
        mgr().GetData(id, [&](const CosRet& r) { got = r; });
        EXPECT_TRUE(Wait([&] { return got.has_value(); }));
        return got;
    }
    std::optional<CosRet> PutData(const std::string& id) {
        std::optional<CosRet> got;
        mgr().PutData(id, [&](const CosRet& r) { got = r; });
        EXPECT_TRUE(Wait([&] { return got.has_value(); }));
        return got;
    }
    std::optional<CosHeadRet> HeadData(const std::string& id) {
        std::optional<CosHeadRet> got;
        mgr().HeadData(id, [&](const CosHeadRet& r) { got = r; });
        EXPECT_TRUE(Wait([&] { return got.has_value(); }));
        return got;
    }
    bool Zip(bool isLog = false) {
        std::optional<bool> ok;
        CosZipUtil::ZipData([&](bool r) { ok = r; }, isLog);
        EXPECT_TRUE(Wait([&] { return ok.has_value(); }));
        // A pack that was not answered in time reads as failed.
        return ok.value_or(false);
    }
    bool UnZip() {
        std::optional<bool> ok;
        CosZipUtil::UnZipData([&](bool r) { ok = r; }, true);
        EXPECT_TRUE(Wait([&] { return ok.has_value(); }));
        return ok.value_or(false);
    }
    // With this project and region, data goes to the bucket mainland-1 under keys such as
    // other/data/P/clouddata.zip, the names the tests below look for.
    void InitOther() { mgr().Init(CosProjectName::other, Root() + "/kestrel", CosRegionType::CN); }
};

TEST_F(CosMgrTest, EveryOperationBeforeInitAnswersNotInitialised) {
    std::vector<CosRet> rets;
    std::vector<CosHeadRet> heads;
    mgr().HeadData("P", [&](const CosHeadRet& r) { heads.push_back(r); });
    mgr().GetData("P", [&](const CosRet& r) { rets.push_back(r); });
    mgr().PutData("P", [&](const CosRet& r) { rets.push_back(r); });
    mgr().PutLogData("P", [&](const CosRet& r) { rets.push_back(r); });
    mgr().GetUser([&](const CosRet& r) { rets.push_back(r); });
    mgr().HeadUser([&](const CosHeadRet& r) { heads.push_back(r); });
    // PutUser takes no callback, so it adds nothing to the two lists; the counts below are four
    // and two for seven calls.
    mgr().PutUser();
    Step(2);
    ASSERT_EQ(rets.size(), 4u);
    for (const auto& r : rets) {
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.msg, "Cos 还未 初始化!");
    }
    ASSERT_EQ(heads.size(), 2u);
    for (const auto& h : heads) {
        EXPECT_EQ(h.type, CosHeadRet::Type::Error);
        EXPECT_EQ(h.statusCode, -1);
        EXPECT_EQ(h.errorCode, -1);
        EXPECT_EQ(h.code, -1);
    }
    EXPECT_TRUE(log().Contains("Cos 还未 初始化!", engine::LogLevel::Info));
    // The refusal comes before the first step that would reach the key service.
    EXPECT_EQ(cloud->keyRequests(), 0u);
}

TEST_F(CosMgrTest, EmptyPlayerIdIsRefusedWithoutAnyRequest) {
    InitOther();
    // Expected errors are announced ahead of the call that logs them.
    ExpectError("用户唯一标识为空");
    auto got = GetData("");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->code, -1);
    EXPECT_EQ(got->msg, "用户唯一标识为空");
    EXPECT_EQ(cloud->keyRequests(), 0u);
    // Not even the time was asked, so the id is checked before the exchange starts.
    EXPECT_TRUE(cloud->server().Requests().empty());
}

TEST_F(CosMgrTest, PutHeadGetRoundTripRestoresTheSaveFolder) {
    WriteSaves();
    InitOther();
    // Taken before packing, so the comparison at the end also shows that packing, upload and
    // download left the saves alone.
    auto before = Tree();
    ASSERT_TRUE(Zip());
    auto put = PutData("P");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->code, 0) << put->msg;
    ASSERT_TRUE(cloud->Object("mainland-1", "other/data/P/clouddata.zip"));

    auto head = HeadData("P");
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->IsSuc());
    EXPECT_EQ(head->type, CosHeadRet::Type::HasData);

    // The player changes things after the upload; the restore brings the uploaded state back.
    Write("Setting", "changed");
    // The changes cover a file altered, one removed and several added. Mission2 and extra.txt are
    // not in the archive, so an exact restore has to delete them, not just write files over the
    // folder.
    std::filesystem::remove(std::filesystem::path(Root()) / "Mission1");
    Write("Mission2", "a chapter begun later");
    Write("kestrel/data/extra.txt", "later");
    Write("Backup/Mission2", "later backup");
    auto get = GetData("P");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->code, 0) << get->msg;
    ASSERT_TRUE(UnZip());

    auto after = Tree();
    before.erase("Backup/Setting");  // the restore leaves Backup empty
    EXPECT_EQ(after, before);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(Root()) / "Backup"));
    // The record belongs inside the kestrel folder and must not turn up beside the saves.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Root()) / "kestrel.data"));

    for (const char* tag : {"CosPutData", "CosGetData"})
        EXPECT_TRUE(log().Contains(std::string("==[") + tag + "]==:  progress = 100%", engine::LogLevel::Info)) << tag;
    auto issued = cloud->issued();
    // Upload, head and download each ask for their own key. The second one belongs to the head,
    // which asks under the action get.
    ASSERT_EQ(issued.size(), 3u);
    EXPECT_EQ(issued[0].action, "put");
    EXPECT_EQ(issued[1].action, "get");
    EXPECT_EQ(issued[0].scope, "other/data/P/clouddata.zip");
    // The store read a key id from every request, so none went out unsigned.
    for (const auto& r : cloud->storeRequests()) EXPECT_FALSE(r.secretId.empty()) << r.method << " " << r.errorCode;
}

// A key that must be percent-encoded in the address is signed as the store reads it: decoded.
// The percentages of a transfer's progress lines under its tag, in the order logged.
std::vector<double> ProgressOf(const std::vector<testing_support::LogLine>& lines, const std::string& tag) {
    const std::string prefix = "==[" + tag + "]==:  progress = ";
    std::vector<double> out;
    for (const auto& line : lines) {
        // The prefix test comes first, so back() is not reached for an empty line, which has no
        // last character.
        if (line.text.rfind(prefix, 0) != 0 || line.text.back() != '%') continue;
        std::string number = line.text.substr(prefix.size(), line.text.size() - prefix.size() - 1);
        // A start of zero is logged as "progress = %", with nothing between prefix and sign, and
        // stod would throw on that. A text such as .25 it reads as it stands.
        out.push_back(number.empty() ? 0.0 : std::stod(number));
    }
    return out;
}

TEST_F(CosMgrTest, TransfersLogTheirProgressAtEachStepEndingWhole) {
    InitOther();
    // An upload over the transfer library's send buffer goes out over several frames.
    Write("cos_temp/put/putdata.zip", std::string(200000, 'u'));
    // The file written above stands in the place where Zip leaves its archive, so the upload can
    // start without packing.
    ASSERT_EQ(PutData("P")->code, 0);
    // A download whose body comes a byte at a time: the frames see it a quarter at a time.
    cloud->QueueStoreFaults({ScriptedReply::Slow("abcd", std::chrono::milliseconds(60))});
    // The body is not a real archive; the download stores the bytes without opening them.
    auto got = GetData("P");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->code, 0) << got->msg;
    EXPECT_EQ(Read("cos_temp/get/cosdata.zip"), "abcd");

    auto lines = log().lines();
    auto down = ProgressOf(lines, "CosGetData");
    // With a body of four bytes each arrived byte is worth 25, so 25, 50, 75 and 100 can appear
    // and a value such as 30 cannot.
    for (double p : down) EXPECT_EQ(std::fmod(p, 25.0), 0.0) << p;
    for (const auto& [tag, steps] : {std::pair{"CosGetData", down}, std::pair{"CosPutData", ProgressOf(lines, "CosPutData")}}) {
        ASSERT_FALSE(steps.empty()) << tag;
        EXPECT_EQ(steps.back(), 100.0) << tag;
        // At least one step has to lie between the ends; a lone 100 logged at the finish would not
        // do. The check after it looks for a neighbour that fails to rise: 25, 50, 50, 100 is
        // caught at the pair of fifties.
        EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](double p) { return p > 0 && p < 100; })) << tag;
        // Each line a new step: rising, so no value twice and the final whole not repeated.
        EXPECT_TRUE(std::adjacent_find(steps.begin(), steps.end(), std::greater_equal<double>()) == steps.end()) << tag;
    }
}

TEST_F(CosMgrTest, KeysThatNeedEncodingAreSignedDecoded) {
    WriteSaves();
    InitOther();
    ASSERT_TRUE(Zip());
    // Non-ASCII letters, a space, a plus and a percent sign: characters that end up as a different
    // key if they are left raw, encoded twice or decoded by form rules, where a plus means a
    // space.
    const std::string id = "玩家 1+A%";
    auto put = PutData(id);
    ASSERT_TRUE(put);
    EXPECT_EQ(put->code, 0) << put->msg;
    // The object lies under the plain id, not under its encoded form.
    EXPECT_TRUE(cloud->Object("mainland-1", "other/data/" + id + "/clouddata.zip"));
    auto got = GetData(id);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->code, 0) << got->msg;
    for (const auto& r : cloud->storeRequests()) EXPECT_EQ(r.errorCode, "") << r.method;
}

TEST_F(CosMgrTest, RequestsCarryTheTokenAndNoSecretReachesTheLog) {
    WriteSaves();
    InitOther();
    ASSERT_TRUE(Zip());
    ASSERT_EQ(PutData("P")->code, 0);
    auto issued = cloud->issued();
    // One upload, one key: the token compared below can only be this one.
    ASSERT_EQ(issued.size(), 1u);
    auto puts = cloud->server().Requests("/store/mainland-1/other/data/P/clouddata.zip");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].Header("x-cos-security-token"), issued[0].token);
    EXPECT_EQ(puts[0].Header("Content-Type"), "application/octet-stream");
    // The whole log is searched, not just the transfer's lines, since any layer that prints a
    // request address or its headers could give these strings away.
    for (const auto& line : log().lines()) {
        EXPECT_EQ(line.text.find(issued[0].secretKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(issued[0].token), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("q-signature"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(kWord), std::string::npos) << line.text;
    }
}

// Each failure leaves the local saves (and an earlier download) as they were.
struct FailureCase {
    const char* name;
    // Run after Init and before the download, so it sets up the server for this one exchange.
    std::function<void(LoopbackCosCloud&)> arrange;
    // The store's HTTP status when it answered, or -1 when no full reply came or the exchange
    // ended before the store.
    int code;
    // Whether one CosGet event is expected. A refused key ends the exchange before the download,
    // so that row has none.
    bool event;
};
void CaseDetail(const FailureCase& c, std::ostream& os) {
    os << "code " << c.code << (c.event ? ", event" : ", no event");
}

class CosGetFailures : public CosMgrTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CosGetFailures, LeaveLocalFilesUnchanged) {
    const auto& c = GetParam();
    WriteSaves();
    Write("cos_temp/get/cosdata.zip", "an earlier archive");
    InitOther();
    c.arrange(*cloud);
    auto before = Tree();
    // Lost replies and 5xx answers are logged as errors; for 403 and 404 no error is expected, so
    // one would have to show up as a surprise.
    if (c.code == -1 || c.code >= 500) ExpectError("");
    auto got = GetData("P");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->code, c.code) << got->msg;
    EXPECT_FALSE(got->IsSuc());
    // The archive of an earlier download may be replaced by a complete new one, not by a failed
    // attempt or an error page.
    EXPECT_EQ(Read("cos_temp/get/cosdata.zip"), "an earlier archive");
    EXPECT_EQ(Tree(), before);
    // An error reply's body is no download: no step of it reads as a whole object.
    for (double p : ProgressOf(log().lines(), "CosGetData")) EXPECT_LT(p, 100.0);
    auto events = CosEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "CosGet"), c.event ? 1 : 0);
}

// Faults are queued in pairs because the HTTP client asks a second time after a failure. With a
// single one the retry would reach the real store, which is empty, and the row would end in 404
// instead. The noObject row relies on that empty store and arranges nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CosGetFailures,
    ::testing::Values(
        FailureCase{"noObject", [](LoopbackCosCloud&) {}, 404, true},
        FailureCase{"deniedOutOfScope", [](LoopbackCosCloud& c) { c.SetKeyMode(LoopbackCosCloud::KeyMode::WrongScope); }, 403,
                    true},
        FailureCase{"stalled", [](LoopbackCosCloud& c) { c.QueueStoreFaults({ScriptedReply::Stall(), ScriptedReply::Stall()}); },
                    -1, true},
        FailureCase{"cutReply",
                    [](LoopbackCosCloud& c) {
                        // The reply breaks off before its 4000 bytes are through, which counts as
                        // no reply at all: the code is -1, although a status may have been
                        // received.
                        c.QueueStoreFaults({ScriptedReply::Cut(std::string(4000, 'z'), 100),
                                            ScriptedReply::Cut(std::string(4000, 'z'), 100)});
                    },
                    -1, true},
        FailureCase{"serverError",
                    [](LoopbackCosCloud& c) { c.QueueStoreFaults({ScriptedReply::Status(500), ScriptedReply::Status(500)}); },
                    500, true},
        FailureCase{"keyRefused", [](LoopbackCosCloud& c) { c.SetKeyMode(LoopbackCosCloud::KeyMode::Refuse); }, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CosMgrTest, KeyServiceDownTwiceEndsInGetTokenFail) {
    InitOther();
    cloud->SetKeyMode(LoopbackCosCloud::KeyMode::Fail500);
    ExpectError("");
    auto got = GetData("P");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->code, -1);
    EXPECT_EQ(got->msg, "GetToken fail");
    // The key service is asked once and once more after the failure. Just one event is reported
    // for the pair, so events count exchanges, not attempts.
    EXPECT_EQ(cloud->keyRequests(), 2u);
    auto events = CosEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "CosPostToken"), 1);
    EXPECT_TRUE(log().Contains("tmpkey fail", engine::LogLevel::Warning));
}

TEST_F(CosMgrTest, HeadTellsMissingFromBroken) {
    InitOther();
    auto missing = HeadData("P");
    ASSERT_TRUE(missing);
    // A 404 means there is no cloud save yet. IsSuc is false for it as well, so callers have to
    // look at the type to tell it from a failure, and no event is reported.
    EXPECT_EQ(missing->type, CosHeadRet::Type::NoData);
    EXPECT_FALSE(missing->IsSuc());
    EXPECT_TRUE(CosEvents().empty());

    cloud->QueueStoreFaults({ScriptedReply::Status(500), ScriptedReply::Status(500)});
    ExpectError("Head Error serverEx");
    auto broken = HeadData("P");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->type, CosHeadRet::Type::Error);
    // On a real failure the HTTP status is kept in statusCode, while code is -1.
    EXPECT_EQ(broken->statusCode, 500);
    EXPECT_EQ(broken->code, -1);
    EXPECT_EQ(CosEvents(), std::vector<std::string>{"CosHead"});
}

TEST_F(CosMgrTest, PutWithoutArchiveAsksNothingOfTheStore) {
    InitOther();
    ExpectError("CosPutData Data is NULL");
    auto got = PutData("P");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->code, -1);
    EXPECT_EQ(got->msg, "CosPutData Data is NULL");
    // Just the store is covered here; the test does not say whether the time or a key was asked
    // before the missing file was noticed.
    EXPECT_TRUE(cloud->storeRequests().empty());
}

struct RegionCase {
    const char* name;
    CosRegionType region;
    // Expected requests to /play/log/timestamp, the time source that separates the two regions.
    size_t storeTimeHits;
    const char* keyService;
    const char* bucket;
};
void CaseDetail(const RegionCase& c, std::ostream& os) { os << "bucket " << c.bucket; }

class CosRegions : public CosMgrTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(CosRegions, AskTheirTimeSourcesAndKeyService) {
    const auto& c = GetParam();
    mgr().Init(CosProjectName::pelmix, Root() + "/kestrel", c.region);
    // Init alone fixes the bucket from project and region, before any request is made.
    EXPECT_EQ(mgr().cosArgsConfig.bucket, c.bucket);
    auto head = HeadData("P");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->type, CosHeadRet::Type::NoData);
    EXPECT_EQ(cloud->server().Hits("/play/log/timestamp"), c.storeTimeHits);
    EXPECT_EQ(cloud->server().Hits("/time_json.php"), 1u);
    EXPECT_EQ(cloud->server().Hits(c.keyService), 1u);
    // The first project's buckets hold the id alone.
    EXPECT_EQ(cloud->issued().back().scope, "P/clouddata.zip");
    auto store = cloud->storeRequests();
    ASSERT_EQ(store.size(), 2u);  // a 404 is asked once more by the HTTP client
    EXPECT_EQ(store[0].bucket, c.bucket);
}

INSTANTIATE_TEST_SUITE_P(Cases, CosRegions,
                         ::testing::Values(RegionCase{"mainland", CosRegionType::CN, 0, "/pelmix/cos/tmpkey", "pelmix-cn-1"},
                                           RegionCase{"hongKong", CosRegionType::EN, 1, "/hk/cos/tmpkey", "pelmix-hk-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CosMgrTest, LateTimeReplyRestartsOnce) {
    InitOther();
    // The answer is built from the server's time now, before the clock is moved, so it is out of
    // date when it is looked at.
    cloud->server().Script("/time_json.php",
                           {ScriptedReply::Ok("{\"time\":\"" + std::to_string(cloud->now()) + "\"}")});
    std::optional<CosHeadRet> got;
    mgr().HeadData("P", [&](const CosHeadRet& r) { got = r; });
    clock().Skip(11);  // the first reply arrives 11 s of real time after the start
    ASSERT_TRUE(Wait([&] { return got.has_value(); }));
    // The late answer was dropped and the time asked once more; the second reply came in time, and
    // the head went on to the normal result of an empty store.
    EXPECT_EQ(cloud->server().Hits("/time_json.php"), 2u);
    EXPECT_EQ(got->type, CosHeadRet::Type::NoData);
}

TEST_F(CosMgrTest, TwoTransfersInFlightEachSignWithTheirOwnKeys) {
    WriteSaves();
    InitOther();
    ASSERT_TRUE(Zip());
    std::optional<CosRet> put, user;
    mgr().PutData("P", [&](const CosRet& r) { put = r; });
    // Started before the upload has been answered, so both exchanges hold a key at the same
    // moment.
    mgr().GetUser([&](const CosRet& r) { user = r; });
    ASSERT_TRUE(Wait([&] { return put && user; }));
    EXPECT_EQ(put->code, 0) << put->msg;
    EXPECT_EQ(user->code, 404) << user->msg;  // no record uploaded yet: refused by the store, not by the keys
    // The upload and the record's download (asked twice after its 404), each under its own key.
    std::set<std::string> putKeys, userKeys;
    for (const auto& r : cloud->storeRequests()) {
        // Keys are limited to one object. If the exchanges shared or swapped theirs, the store
        // would answer AccessDenied to one of them.
        EXPECT_NE(r.errorCode, "AccessDenied") << r.method << " " << r.key;
        (r.method == "PUT" ? putKeys : userKeys).insert(r.secretId);
    }
    ASSERT_EQ(putKeys.size(), 1u);
    // A single id although the record was asked for twice: the repeat is signed with the same key.
    ASSERT_EQ(userKeys.size(), 1u);
    EXPECT_NE(*putKeys.begin(), *userKeys.begin());
}

TEST_F(CosMgrTest, UserRecordRoundTripAndAFailedGetKeepsIt) {
    InitOther();
    std::string id = K_SDK::Tools::GetTkID();
    ASSERT_FALSE(id.empty());
    mgr().PutUser();
    // PutUser reports to nobody, so the object appearing in the store is the sign that it has
    // finished.
    ASSERT_TRUE(Wait([&] { return cloud->Object("mainland-1", "user/" + id + ".txt").has_value(); }));
    auto uploaded = *cloud->Object("mainland-1", "user/" + id + ".txt");
    EXPECT_NE(uploaded.find("\"tkId\":\"" + id + "\""), std::string::npos);
    EXPECT_EQ(cloud->issued().back().scope, "user/" + id + ".txt");

    // Makes the local file differ from the uploaded one; otherwise a download that wrote nothing
    // would pass.
    Write("kestrel/kestrel.data", "local record");
    std::optional<CosRet> got;
    mgr().GetUser([&](const CosRet& r) { got = r; });
    ASSERT_TRUE(Wait([&] { return got.has_value(); }));
    EXPECT_EQ(got->code, 0);
    // The record is a plain text object and goes straight into place, with no archive to unpack.
    EXPECT_EQ(Read("kestrel/kestrel.data"), uploaded);

    Write("kestrel/kestrel.data", "local record");
    // Again two faults, one for the request and one for its retry.
    cloud->QueueStoreFaults({ScriptedReply::Status(500, "<Error><Code>InternalError</Code></Error>"),
                             ScriptedReply::Status(500, "<Error><Code>InternalError</Code></Error>")});
    ExpectError("");
    got.reset();
    mgr().GetUser([&](const CosRet& r) { got = r; });
    ASSERT_TRUE(Wait([&] { return got.has_value(); }));
    EXPECT_EQ(got->code, 500);
    // Had the error body been written over the record, it would read as the XML above.
    EXPECT_EQ(Read("kestrel/kestrel.data"), "local record");
    // The record's id is the device's: masked in every line, the record's key included.
    EXPECT_TRUE(log().Contains("====TkID:" + id.substr(0, 4) + std::string(id.size() - 4, '*'), engine::LogLevel::Info));
    EXPECT_TRUE(log().Contains("mainland-1,user/" + id.substr(0, 4) + "***", engine::LogLevel::Info));
    // The HTTP client's failure line keeps the host, the kind of object and the error.
    const std::string masked = id.substr(0, 4) + std::string(id.size() - 4, '*');
    EXPECT_TRUE(log().Contains("==[NetRequest IGet]==[" + cloud->Base() + "/store/mainland-1/user/" + masked +
                                   ".txt] errorCode:500 error:HTTP/1.1 500 Internal Server Error",
                               engine::LogLevel::Warning));
    // Covers the lines of the whole test, the successful upload and download included.
    for (const auto& line : log().lines()) EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
}

TEST_F(CosMgrTest, OversizedArchiveIsRefusedAndNothingIsUploaded) {
    WriteSaves();
    // A run of zeros would pack down to almost nothing and pass the cap, so the loop overwrites it
    // with noise that does not compress. The unsigned product wraps modulo 2^32, the top byte of
    // each state is kept, and the fixed start value gives the same bytes on every run. The 1100000
    // bytes thus stay above the cap of 1024000 after packing.
    std::string noise(1100000, '\0');
    uint32_t x = 12345;
    for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    Write("kestrel/data/big.bin", noise);
    InitOther();
    auto before = Tree();
    EXPECT_FALSE(Zip());
    EXPECT_EQ(Tree(), before);
    // The folder where the files were gathered is removed on failure too.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Root()) / "cos_temp/put/waitzipfolder"));
}

TEST_F(CosMgrTest, ADownloadOverTheArchiveCapFailsAndLeavesNothingOnDisk) {
    InitOther();
    const std::filesystem::path get = std::filesystem::path(Root()) / "cos_temp/get";
    // The cap itself has to pass and one byte more has to fail.
    for (uint64_t size : {CosZipUtil::kMaxArchiveBytes, CosZipUtil::kMaxArchiveBytes + 1}) {
        SCOPED_TRACE(size);
        // Without this the archive saved in the first round would still lie here, and the second
        // could not show that it left nothing.
        std::filesystem::remove_all(get);
        std::string archive(size, 'z');
        // Placed directly in the store, since the packing step would refuse an archive of the
        // larger size.
        cloud->SeedObject("mainland-1", "other/data/P/clouddata.zip", archive);
        auto got = GetData("P");
        ASSERT_TRUE(got);
        if (size <= CosZipUtil::kMaxArchiveBytes) {
            EXPECT_EQ(got->code, 0) << got->msg;
            EXPECT_EQ(Read("cos_temp/get/cosdata.zip"), archive);
        } else {
            EXPECT_NE(got->code, 0);
            EXPECT_NE(got->msg.find("larger than"), std::string::npos) << got->msg;
            std::error_code ec;
            // The folder may be missing or empty. A part written before the limit was hit would
            // fail this. The forms with an error code do not throw if the folder is absent.
            EXPECT_TRUE(!std::filesystem::exists(get, ec) || std::filesystem::is_empty(get, ec));
        }
    }
}

TEST_F(CosMgrTest, ATimeReplyOverItsLimitGivesNoTime) {
    // A server of its own, so the padded reply comes from the time source alone.
    testing_support::LoopbackHttpServer padded;
    K_SDK::TimeSourceSetting time;
    time.source(K_SDK::TimeSourceKind::EndpointCn).url = padded.Base();
    time.allowPlainHttp = true;
    // The changed settings have to be in force before CosTime::Get picks its address.
    K_SDK::TimeSourceSetting::Set(time);
    ExpectError("get time fail");
    for (uint64_t size : {K_SDK::HttpTimeClient::kMaxReplyBytes, K_SDK::HttpTimeClient::kMaxReplyBytes + 1}) {
        SCOPED_TRACE(size);
        std::string body = R"({"time":"1700000000"})";
        // Spaces after the object leave the JSON valid, so size is the one thing that differs
        // between the rounds.
        body.resize(size, ' ');
        padded.Script("/time_json.php", {ScriptedReply::Ok(body)});
        std::optional<int64_t> got;
        CosTime::Get("ap-chengdu", [&](int64_t seconds) { got = seconds; });
        ASSERT_TRUE(Wait([&] { return got.has_value(); }));
        // The callback gets 0 when there is no time, so it is answered in both cases.
        EXPECT_EQ(*got, size <= K_SDK::HttpTimeClient::kMaxReplyBytes ? 1700000000 : 0);
    }
}

TEST_F(CosMgrTest, RestoreRefusesAnArchiveThatClimbsOut) {
    WriteSaves();
    InitOther();
    // An archive with "saves/Setting" and "../evil".
    std::string path = Root() + "/cos_temp/get/cosdata.zip";
    std::filesystem::create_directories(Root() + "/cos_temp/get");
    int err = 0;
    // The archive is written with libzip directly, so that it can hold an entry name leading out
    // of its folder.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // zip_source_buffer does not copy and the bytes are read when the archive is closed, so both
    // arrays have to live until zip_close. Being static they do, and the last argument 0 keeps
    // libzip from freeing them. The minus one drops the closing zero.
    static const char setting[] = "evil setting";
    static const char evil[] = "evil";
    zip_file_add(z, "saves/Setting", zip_source_buffer(z, setting, sizeof setting - 1, 0), 0);
    zip_file_add(z, "../evil", zip_source_buffer(z, evil, sizeof evil - 1, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    auto before = Tree();
    ExpectError("==解压错误");
    EXPECT_FALSE(UnZip());
    // The harmless entry saves/Setting is not applied either: one bad name refuses the whole
    // archive.
    EXPECT_EQ(Tree(), before);
    // Depending on the folder it is unpacked in, ../evil would land in cos_temp/get or one level
    // higher, so both places are checked.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Root()) / "cos_temp/get/evil"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Root()) / "cos_temp/evil"));
    auto events = CosEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "UnZipData"), 1);
}

TEST_F(CosMgrTest, RestoreWritesOnlySaveFilesAndPutsEverythingBackOnFailure) {
    WriteSaves();
    InitOther();
    auto before = Tree();
    std::string unpacked = Root() + "/unpacked";
    // Builds the unpacked folder by hand, parents included, because MoveData starts from a folder
    // and needs no archive.
    auto put = [&](const std::string& rel, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(unpacked + "/" + rel).parent_path());
        std::ofstream(unpacked + "/" + rel, std::ios::binary) << bytes;
    };
    put("saves/Setting", "restored");
    // Neither this name nor abRes is a save, so both are skipped without making the restore fail.
    put("saves/device", "planted");
    put("saves/abRes/x", "planted");
    put("kestrel/kestrel.data", "restored record");
    put("kestrel/CrashLog/a.log", "not restored");
    std::string error;
    ASSERT_TRUE(CosZipUtil::MoveData(unpacked, error)) << error;
    EXPECT_EQ(Read("Setting"), "restored");
    EXPECT_EQ(Read("kestrel/kestrel.data"), "restored record");
    EXPECT_FALSE(Read("device"));
    EXPECT_FALSE(Read("abRes/x"));
    EXPECT_FALSE(Read("kestrel/CrashLog/a.log"));
    EXPECT_FALSE(Read("Mission1"));  // the archive's set of saves replaces the current set
    // The archive brought no database, so the present one stays. Saves are replaced as a set, the
    // pieces under kestrel one by one.
    EXPECT_EQ(Read("kestrel/db/data.db"), before["kestrel/db/data.db"]);

    // A piece that is not a plain file or folder undoes the whole restore.
    WriteSaves();
    before = Tree();
    // Clears the pieces of the first part, so that this restore consists of the three made below.
    std::filesystem::remove_all(unpacked);
    put("saves/Setting", "restored");
    put("kestrel/db/data.db", "new db");
    std::filesystem::create_directories(unpacked + "/kestrel");
    // The link takes the place of the data folder. Setting and the database beside it are good
    // pieces, so whatever was already moved has to be put back for the tree to match.
    std::filesystem::create_directory_symlink("/tmp", unpacked + "/kestrel/data");
    EXPECT_FALSE(CosZipUtil::MoveData(unpacked, error));
    EXPECT_EQ(Tree(), before);
}

TEST_F(CosMgrTest, LoadingTextsFollowTheStepsAndTheTimerHidesAStalledOne) {
    InitOther();
    cloud->QueueStoreFaults({ScriptedReply::Stall(), ScriptedReply::Stall()});
    std::optional<CosRet> got;
    mgr().GetData("P", [&](const CosRet& r) { got = r; });
    // The text of the third step shows that time and key are done and the exchange now waits for
    // the store.
    ASSERT_TRUE(Wait([&] { return native().loadingMessage() == "3.连接服务器"; }));
    EXPECT_TRUE(native().loadingShown());
    EXPECT_EQ(native().loadingTitle(), "");
    clock().SetStep(1.0);  // 20 s of game time pass while the store stalls
    // 70 frames of 1/3 s come to about 23 s, just past the 20 s after which the loading view is
    // hidden.
    Step(70);  // frames count at most 1/3 s each
    EXPECT_FALSE(native().loadingShown());
    // Hiding the view does not end the transfer; its callback is still to come.
    EXPECT_FALSE(got.has_value());
    // Back to the usual frame length for the rest of the wait, which ends when the stalled
    // requests are given up.
    clock().SetStep(1.0 / 60.0);
    ASSERT_TRUE(Wait([&] { return got.has_value(); }));
    EXPECT_EQ(got->code, -1);
    // The timer that hides the view must not outlive the exchange, or it could act on a later one.
    EXPECT_TRUE(Kestrel::Core::TimeMgr::Instance()->Tasks().empty());
}

TEST_F(CosMgrTest, CrashLogsGoUnderTheirOwnTimedKey) {
    InitOther();
    Write("kestrel/CrashLog/crash-1.log", "trace");
    // The flag packs the crash logs in place of the saves.
    ASSERT_TRUE(Zip(true));
    std::optional<CosRet> got;
    mgr().PutLogData("P", [&](const CosRet& r) { got = r; });
    ASSERT_TRUE(Wait([&] { return got.has_value(); }));
    EXPECT_EQ(got->code, 0) << got->msg;
    auto store = cloud->storeRequests();
    ASSERT_EQ(store.size(), 1u);
    // The 14 digits are the time stamp, as in 20231114221320.
    EXPECT_TRUE(std::regex_match(store[0].key, std::regex("other/crashlog/P/logdata[0-9]{14}\\.zip"))) << store[0].key;
    // The key is granted for one exact name, so the stamp has to be made once and used for both
    // the key request and the upload. Made twice, the two could fall in different seconds.
    EXPECT_EQ(cloud->issued().back().scope, store[0].key);
}

TEST_F(CosMgrTest, NoTimeSourceAnsweringEndsTheExchange) {
    InitOther();
    cloud->server().Script("/time_json.php", {ScriptedReply::Status(503)});
    ExpectError("get time fail");
    auto got = GetData("P");
    ASSERT_TRUE(got);
    // The message is the same as for a dead key service. What tells the two apart is the
    // CosTimeError event and the absence of any key request.
    EXPECT_EQ(got->msg, "GetToken fail");
    EXPECT_EQ(cloud->keyRequests(), 0u);
    auto events = CosEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "CosTimeError"), 1);
}

TEST_F(CosMgrTest, FailedUserRecordRequestsLogTheirAddressWithTheIdMasked) {
    struct Case {
        const char* form;
        std::function<void(CosMgr&)> start;
    };
    InitOther();
    const std::string id = K_SDK::Tools::GetTkID();
    // The mask below uses size minus 4, which is unsigned and would wrap to a huge count for a
    // shorter id.
    ASSERT_GT(id.size(), 4u);
    const std::string url = cloud->Base() + "/store/mainland-1/user/" + id.substr(0, 4) + std::string(id.size() - 4, '*') + ".txt";
    for (const Case& c : {Case{"==[NetRequest IPut]==[", [](CosMgr& m) { m.PutUser(); }},
                          Case{"==[NetRequest IHead]==[", [](CosMgr& m) { m.HeadUser([](const CosHeadRet&) {}); }},
                          Case{"==[NetRequest IGet]==[", [](CosMgr& m) { m.GetUser([](const CosRet&) {}); }}}) {
        SCOPED_TRACE(c.form);
        // The wait below stops at the first request line, so those of the previous case have to be
        // gone.
        log().Clear();
        cloud->QueueStoreFaults({ScriptedReply::Status(500), ScriptedReply::Status(500)});
        ExpectError("");
        c.start(mgr());
        // The log line is used as the end mark because PutUser has no callback to wait for.
        ASSERT_TRUE(Wait([&] { return log().ContainsAny("==[NetRequest"); }));
        EXPECT_TRUE(log().ContainsAny(c.form + url + "] errorCode:500")) << url;
        for (const auto& line : log().lines()) EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
    }
}

TEST_F(CosMgrTest, HeadUserLooksWhereTheRecordIsKeptInEveryRegion) {
    mgr().Init(CosProjectName::pelmix, Root() + "/kestrel", CosRegionType::EN);
    mgr().PutUser();
    std::string key = "user/" + K_SDK::Tools::GetTkID() + ".txt";
    // For saves this project and region use pelmix-hk-1, yet the user record lies in mainland-1.
    // HeadUser has to look there and not in the configured bucket, where it would find nothing.
    ASSERT_TRUE(Wait([&] { return cloud->Object("mainland-1", key).has_value(); }));
    std::optional<CosHeadRet> got;
    mgr().HeadUser([&](const CosHeadRet& r) { got = r; });
    ASSERT_TRUE(Wait([&] { return got.has_value(); }));
    EXPECT_TRUE(got->IsSuc());
}

TEST_F(CosMgrTest, PackingBeforeInitAnswersFalse) {
    std::optional<bool> ok;
    CosZipUtil::ZipData([&](bool r) { ok = r; }, false);
    // Read right after the call without a frame in between, so the refusal is answered before
    // ZipData returns. An empty optional is not equal to false, so a missing answer fails here as
    // well.
    EXPECT_EQ(ok, false);
}

}  // namespace
