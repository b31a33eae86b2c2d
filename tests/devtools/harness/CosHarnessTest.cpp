// The cloud-save harness against the loopback key service and object store.
#include <gtest/gtest.h>

#include "devtools/harness/CosTest.h"
#include "devtools/harness/HarnessData.h"
#include "engine/core/GameObject.h"
#include "foundation/core/Log.h"
#include "tests/services/cloud/CosWorld.h"

namespace {

class CosHarness : public testing_support::CosWorld {
protected:
    // The base world comes first, then logging, then the component, so that whatever Start logs in
    // the first Step is already recorded.
    void SetUp() override {
        CosWorld::SetUp();
        Log::SetForceOpenLog(true);
        test = engine::GameObject::Create("CosTest")->AddComponent<CosTest>();
        Step();  // Start initialises the cloud save
    }
    // The buttons return nothing, so their outcome is read from the log; the wait covers answers
    // that arrive some frames later.
    bool Logged(const std::string& line) {
        return Wait([&] { return log().Contains(line, engine::LogLevel::Info); });
    }
    // Not owned: the component belongs to the game object created in SetUp.
    CosTest* test = nullptr;
};

TEST_F(CosHarness, EmptyStoreThenAnUploadedArchive) {
    ASSERT_FALSE(HarnessData::Get().cosPlayerId.empty());
    test->Btn_HeadData();
    EXPECT_TRUE(Logged("没有云存档"));
    test->Btn_GetData();
    EXPECT_TRUE(Logged("存档下载失败"));
    EXPECT_FALSE(log().Contains("存档下载成功", engine::LogLevel::Info));
    // Nothing packed yet: the upload fails without asking the store.
    test->Btn_PutData();
    EXPECT_TRUE(Logged("存档上传失败"));

    Write("Setting", "{\"keys\":[],\"values\":[]}");
    // Stays empty until the callback runs, which keeps "not finished" apart from "failed".
    std::optional<bool> zipped;
    CosZipUtil::ZipData([&](bool ok) { zipped = ok; }, false);
    ASSERT_TRUE(Wait([&] { return zipped.has_value(); }));
    ASSERT_TRUE(*zipped);
    // Needed for the checks below: the earlier "没有云存档" contains "有云存档", and the failures of the
    // first half contain "失败".
    log().Clear();
    test->Btn_PutData();
    EXPECT_TRUE(Logged("存档上传成功"));
    test->Btn_HeadData();
    EXPECT_TRUE(Logged("有云存档"));
    test->Btn_GetData();
    EXPECT_TRUE(Logged("存档下载成功"));
    EXPECT_TRUE(Logged("成功"));
    EXPECT_FALSE(log().Contains("失败", engine::LogLevel::Info));
}

}  // namespace
