/*
 * Runs the cloud operations for saves, crash logs and the user record. The public methods check
 * isInit and the id, fill a CosArgs and hand it to Run, which gets temporary keys from CosToken,
 * updates the shared client and credential through Configure, and starts the matching head, get or
 * put. Init must come first, as it fixes the bucket, region and key service that player operations
 * copy. Refusals and failed key exchanges are answered through the main-thread queue.
 */
#include "services/cloud/CosMgr.h"

#include "services/auth/Authentication.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PerRun.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeMgr.h"
#include "foundation/storage/UserData.h"
#include "services/auth/Authentication.h"
#include "services/cloud/CosSetting.h"
#include "services/cloud/CosTips.h"
#include "services/cloud/CosToken.h"
#include "services/cloud/CosTransfer.h"
#include "services/sdk/Tools.h"

namespace {
constexpr const char* kNotInit = "Cos 还未 初始化!";
constexpr const char* kNoId = "用户唯一标识为空";

// The storage client and its credential provider, shared by all operations of a run.
engine::PerRun<std::unique_ptr<CosXmlClient>> g_client;
engine::PerRun<CosCredential> g_provider;

// The action and result are captured by value because the queued call runs after the caller has
// returned. An empty action is accepted and skipped.
void Answer(const CosMgr::RetAction& action, CosRet ret) {
    engine::MainThreadQueue::Enqueue([action, ret] {
        if (action) action(ret);
    });
}

void AnswerHead(const CosMgr::HeadAction& action, CosHeadRet ret) {
    engine::MainThreadQueue::Enqueue([action, ret] {
        if (action) action(ret);
    });
}
}  // namespace

const CosXmlClient* CosMgr::Client() { return g_client->get(); }
const CosCredential& CosMgr::ProviderCredential() { return *g_provider; }

void CosMgr::Init(CosProjectName projectName, const std::string& dataPath, CosRegionType regionType) {
    if (isInit) return;
    const CosSetting& setting = CosSetting::Current();
    // The region is tested before the project, so pelmix with EN gets the Hong Kong bucket and
    // service; its own bucket is used only with CN.
    if (regionType == CosRegionType::EN) {
        cosArgsConfig.bucket = setting.hkBucket;
        cosArgsConfig.region = "ap-hongkong";
        cosArgsConfig.url = setting.hkKeyService;
    } else if (projectName == CosProjectName::pelmix) {
        cosArgsConfig.bucket = setting.pelmixBucket;
        cosArgsConfig.region = "ap-chengdu";
        cosArgsConfig.url = setting.pelmixKeyService;
    } else {
        cosArgsConfig.bucket = setting.mainlandBucket;
        cosArgsConfig.region = "ap-chengdu";
        cosArgsConfig.url = setting.mainlandKeyService;
    }
    // Set for each branch, since the name is needed in object paths whichever bucket was chosen.
    cosArgsConfig.projectName = CosProjectNameText(projectName);
    cosArgsConfig.dataPath = dataPath;
    isInit = true;
}

// The client is created once and then reused, while the credential is replaced after each
// successful key exchange.
void CosMgr::Configure(const CosArgs& args) {
    if (!*g_client) *g_client = std::make_unique<CosXmlClient>(CosXmlClient::Config{args.region, true, false});
    *g_provider = CredentialOf(args);
}

// Wraps the caller's action so that the loading display is cleaned up before it is called, on
// success and on failure alike. Only one of the two actions is used: headAction for Head,
// retAction for Get and Put. With timer false nothing is scheduled or hidden here, so a
// user-record operation does not close the loading display of another one.
void CosMgr::Run(Op op, std::shared_ptr<CosArgs> args, bool timer, RetAction retAction, HeadAction headAction) {
    Kestrel::Core::TimeTaskCallBack hide;
    if (timer) {
        hide = Kestrel::Core::TimeTaskCallBack([] { CosTips::Instance()->HideLoading(); });
        // The timeout of 20 seconds only hides the loading display; it neither cancels the
        // transfer nor answers the action.
        if (auto* time = Kestrel::Core::TimeMgr::Instance()) time->AddTask(kLoadingTimeout, false, hide);
    }
    // The same callback that was scheduled is passed to RemoveTask, so an operation that ends
    // early does not leave its timer to hide the display of a later one.
    auto finishing = [hide, timer] {
        if (!timer) return;
        CosTips::Instance()->HideLoading();
        if (auto* time = Kestrel::Core::TimeMgr::Instance()) time->RemoveTask(hide);
    };
    RetAction ret = [finishing, retAction](const CosRet& r) {
        finishing();
        if (retAction) retAction(r);
    };
    HeadAction head = [finishing, headAction](const CosHeadRet& r) {
        finishing();
        if (headAction) headAction(r);
    };
    // Head only reads, so it asks for "get" keys like a download does; only Put asks for "put".
    CosToken::GetToken(args, op == Op::Put ? "put" : "get", [op, ret, head](std::shared_ptr<CosArgs> a) {
        // A null argument means that the exchange failed. The wrapped actions are used here too,
        // so the timer is also removed on this path.
        if (!a) {
            if (op == Op::Head)
                AnswerHead(head, CosHeadRet(CosHeadRet::Type::Error, 0, -1, -1, "GetToken fail"));
            else
                Answer(ret, CosRet(-1, "GetToken fail"));
            return;
        }
        // Must run before the switch: it creates the client on first use, and the cases below
        // dereference it without a test.
        Configure(*a);
        CosTips::Instance()->ShowLoading("3", a->showLoading);
        switch (op) {
            case Op::Head: CosHeadData::Run(**g_client, a, head); break;
            case Op::Get: CosGetData::Run(**g_client, a, ret); break;
            case Op::Put: CosPutData::Run(**g_client, a, ret); break;
        }
    });
}

void CosMgr::HeadData(const std::string& unionID, HeadAction headAction) {
    if (!isInit) {
        engine::Debug::Log(kNotInit);
        // The second value tells the refusals apart: -1 before Init and 0 for an empty id.
        AnswerHead(headAction, CosHeadRet(CosHeadRet::Type::Error, -1, -1, -1, kNotInit));
        return;
    }
    if (unionID.empty()) {
        Log::e(kNoId);
        AnswerHead(headAction, CosHeadRet(CosHeadRet::Type::Error, 0, -1, -1, kNoId));
        return;
    }
    auto args = std::make_shared<CosArgs>(cosArgsConfig, CosArgs::Type::Data);
    args->unionID = unionID;
    Run(Op::Head, args, true, nullptr, std::move(headAction));
}

void CosMgr::GetData(const std::string& unionID, RetAction getAction) {
    Transfer(Op::Get, CosArgs::Type::Data, unionID, std::move(getAction));
}

void CosMgr::PutData(const std::string& unionID, RetAction putAction) {
    Transfer(Op::Put, CosArgs::Type::Data, unionID, std::move(putAction));
}

void CosMgr::PutLogData(const std::string& unionID, RetAction putAction) {
    Transfer(Op::Put, CosArgs::Type::CrashLog, unionID, std::move(putAction));
}

// A download or upload for a player; refused with an answer before Init or without a player id.
void CosMgr::Transfer(Op op, CosArgs::Type type, const std::string& unionID, RetAction action) {
    if (!isInit) {
        engine::Debug::Log(kNotInit);
        Answer(action, CosRet(-1, kNotInit));
        return;
    }
    if (unionID.empty()) {
        Log::e(kNoId);
        Answer(action, CosRet(-1, kNoId));
        return;
    }
    // Each operation gets its own copy of the configuration, shared with the callbacks so that it
    // lives until the last of them is done.
    auto args = std::make_shared<CosArgs>(cosArgsConfig, type);
    args->unionID = unionID;
    Run(op, args, true, std::move(action), nullptr);
}

// Takes only the project name from the configuration; bucket, region and service are set to the
// mainland ones, even after an EN Init. The id is the device's and can be empty, so each caller
// tests it before Run.
std::shared_ptr<CosArgs> CosMgr::UserArgs() const {
    const CosSetting& setting = CosSetting::Current();
    auto args = std::make_shared<CosArgs>();
    args->type = CosArgs::Type::User;
    args->bucket = setting.mainlandBucket;
    args->region = "ap-chengdu";
    args->url = setting.mainlandKeyService;
    args->projectName = cosArgsConfig.projectName;
    args->showLoading = false;
    args->unionID = K_SDK::Tools::GetTkID();
    return args;
}

// There is no action to answer, so refusals are only logged and the outcome of the upload is not
// reported to the caller.
void CosMgr::PutUser() {
    if (!isInit) {
        engine::Debug::Log(kNotInit);
        return;
    }
    auto args = UserArgs();
    if (args->unionID.empty()) {
        Log::e(kNoId);
        return;
    }
    std::string file = Kestrel::Core::UserData::FilePath();
    // Without a record file, the id is set in UserData before the path is handed to the upload.
    if (!std::filesystem::exists(file)) Kestrel::Core::UserData::SetTkId(args->unionID);
    args->updateFilePath = file;
    Run(Op::Put, args, false, nullptr, nullptr);
}

void CosMgr::GetUser(RetAction getAction) {
    if (!isInit) {
        engine::Debug::Log(kNotInit);
        Answer(getAction, CosRet(-1, kNotInit));
        return;
    }
    auto args = UserArgs();
    if (args->unionID.empty()) {
        Log::e(kNoId);
        Answer(getAction, CosRet(-1, kNoId));
        return;
    }
    // The id identifies the device, so only its masked form goes to the log.
    engine::Debug::Log("====TkID:" + Kestrel::Authentication::Authentication::Mask(args->unionID));
    // Folder and file name are given apart and together form kestrel/kestrel.data in the
    // persistent data folder.
    args->savePathDir = engine::Application::persistentDataPath() + "/kestrel";
    args->savedFileName = "kestrel.data";
    Run(Op::Get, args, false, std::move(getAction), nullptr);
}

void CosMgr::HeadUser(HeadAction headAction) {
    if (!isInit) {
        engine::Debug::Log(kNotInit);
        AnswerHead(headAction, CosHeadRet(CosHeadRet::Type::Error, -1, -1, -1, kNotInit));
        return;
    }
    // The record lives on the mainland bucket, whatever the configuration's region.
    auto args = UserArgs();
    if (args->unionID.empty()) {
        Log::e(kNoId);
        AnswerHead(headAction, CosHeadRet(CosHeadRet::Type::Error, 0, -1, -1, kNoId));
        return;
    }
    // The timer is off, in keeping with showLoading being false in UserArgs.
    Run(Op::Head, args, false, nullptr, std::move(headAction));
}
