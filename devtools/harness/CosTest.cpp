/*
 * Offers the cloud save's transfers as button methods on a scene component. Reflect registers
 * those methods by name, and Start sets up the shared CosMgr. Each transfer is then started for
 * the test player id and logs its outcome from a callback; a download goes on to unpack what it
 * fetched.
 */
#include "devtools/harness/CosTest.h"

#include "devtools/harness/HarnessData.h"
#include "engine/core/Application.h"
#include "engine/template/TypeRegistry.h"
#include "foundation/core/Log.h"
#include "services/cloud/CosMgr.h"
#include "services/cloud/CosZipUtil.h"

ENGINE_REGISTER_TYPE(CosTest, engine::Behaviour)

void CosTest::Reflect(engine::TypeBuilder<CosTest>& t) {
    t.Method("Btn_HeadData", &CosTest::Btn_HeadData)
        .Method("Btn_PutData", &CosTest::Btn_PutData)
        .Method("Btn_PutLog", &CosTest::Btn_PutLog)
        .Method("Btn_GetData", &CosTest::Btn_GetData)
        .Method("Btn_Test", &CosTest::Btn_Test)
        .Method("Btn_Google", &CosTest::Btn_Google)
        .Method("Btn_Apple", &CosTest::Btn_Apple);
}

void CosTest::Start() {
    // The transfers below pass only a player id and a callback, so the project, the local folder
    // and the region are settled here.
    CosMgr::Instance()->Init(CosProjectName::pelmix, engine::Application::persistentDataPath() + "/kestrel", CosRegionType::CN);
}

void CosTest::Btn_HeadData() {
    CosMgr::Instance()->HeadData(HarnessData::Get().cosPlayerId,
                                 [](const CosHeadRet& ret) { Log::i(ret.IsSuc() ? "有云存档" : "没有云存档"); });
}

void CosTest::Btn_PutData() {
    CosMgr::Instance()->PutData(HarnessData::Get().cosPlayerId,
                                [](const CosRet& ret) { Log::i(ret.IsSuc() ? "存档上传成功" : "存档上传失败"); });
}

void CosTest::Btn_PutLog() {
    CosMgr::Instance()->PutLogData(HarnessData::Get().cosPlayerId,
                                   [](const CosRet& ret) { Log::i(ret.IsSuc() ? "存档上传成功" : "存档上传失败"); });
}

void CosTest::Btn_GetData() {
    CosMgr::Instance()->GetData(HarnessData::Get().cosPlayerId, [](const CosRet& ret) {
        // Returning here keeps UnZipData from running after a failed download.
        if (!ret.IsSuc()) {
            Log::i("存档下载失败");
            return;
        }
        Log::i("存档下载成功");
        // Unpacking reports separately, so a good download logs two messages: one for the transfer
        // and one for the unzip.
        CosZipUtil::UnZipData([](bool ok) { Log::i(ok ? "成功" : "失败"); }, true);
    });
}
