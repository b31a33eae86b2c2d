/*
 * Exchanges a network time and the shared credential word for temporary storage keys, and leaves
 * them in the caller's CosArgs. GetToken obtains the time and passes it to PostMsg, which fixes
 * the object key, builds the request body and posts it. ReadReply then copies the keys and
 * SetPaths chooses the upload file, and only after both does onAction receive args. A failure on
 * the way ends the exchange with a null argument instead.
 */
#include "services/cloud/CosToken.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "foundation/core/HttpClient.h"
#include "foundation/core/Log.h"
#include "services/analytics/CosAnalytics.h"
#include "services/cloud/COSPostData.h"
#include "services/cloud/CosSetting.h"
#include "services/cloud/CosTime.h"
#include "services/cloud/CosTips.h"
#include "services/sdk/Tools.h"

void CosToken::GetToken(std::shared_ptr<CosArgs> args, const std::string& cosBytesType, OnAction onAction) {
    CosTips::Instance()->ShowLoading("1", args->showLoading);
    engine::Debug::Log("开始获取服务器时间");
    // Both time sources end here, so a failed time, reported as 0, stops the exchange before a
    // request is built.
    auto withTime = [args, cosBytesType, onAction](int64_t time) {
        if (time <= 0) {
            engine::Debug::Log("服务器时间获取失败!");
            onAction(nullptr);
            return;
        }
        PostMsg(args, cosBytesType, time, onAction);
    };
    // A user operation takes the server time the game already holds when there is one, and saves a
    // network round; the other types ask CosTime for their region.
    if (args->type == CosArgs::Type::User && K_SDK::Tools::IsGetServerTime())
        withTime(K_SDK::Tools::GetServerTime());
    else
        CosTime::Get(args->region, withTime);
}

void CosToken::PostMsg(std::shared_ptr<CosArgs> args, const std::string& cosBytesType, int64_t time, OnAction onAction) {
    const CosSetting& setting = CosSetting::Current();
    // The keys asked for open this operation's one object, never every object under the access
    // path (which for the user records is shared by every player).
    args->cosPath = args->ObjectKey(args->type == CosArgs::Type::CrashLog ? K_SDK::Tools::GetStringTime(std::string("yyyyMMddHHmmss")) : "");
    auto body = COSPostData::Make(cosBytesType, setting.credentialWord, time, args->cosPath, CosSetting::CredentialKey());
    // An address in args takes precedence over the mainland key service, and either one has to
    // pass Usable.
    std::string url = setting.Usable(args->url.empty() ? setting.mainlandKeyService : args->url);
    if (!body || url.empty()) {
        Log::w("CosToken", "tmpkey fail");
        engine::Debug::Log(!body ? "换取临时密钥失败! error:the credential key is not set"
                                 : "换取临时密钥失败! error:no usable key service address");
        onAction(nullptr);
        return;
    }
    CosTips::Instance()->ShowLoading("2", args->showLoading);
    engine::Debug::Log("开始换取临时密钥");
    Kestrel::Core::HttpClient::Post(url, body->ToJson(), [args, onAction](const Kestrel::Core::HttpRet& ret) {
        if (!ret.isOk()) {
            Log::w("CosToken", "tmpkey fail");
            engine::Debug::Log("换取临时密钥失败! error:" + ret.msg);
            if (!ret.msg.empty()) CosAnalytics::CosExc("CosPostToken", ret.msg);
            onAction(nullptr);
            return;
        }
        // After a refusal the caller gets null, yet err_code stays in the args object it shares.
        if (!ReadReply(*args, ret.text(), ret.msg)) {
            onAction(nullptr);
            return;
        }
        SetPaths(*args);
        engine::Debug::Log("换取临时密钥成功!");
        onAction(args);
    });
}

bool CosToken::ReadReply(CosArgs& args, const std::string& reply, const std::string& httpMessage) {
    nlohmann::json doc = nlohmann::json::parse(reply, nullptr, false);
    if (!doc.is_object()) {
        engine::Debug::Log("换取临时密钥失败! error:unreadable reply");
        return false;
    }
    try {
        // An absent err_code reads as 0, which counts as accepted; a value of the wrong type
        // throws and ends in the catch below.
        int errCode = doc.value("err_code", 0);
        if (errCode > 0) {
            args.err_code = errCode;
            engine::Debug::Log("换取临时密钥失败! error:" + httpMessage + std::to_string(errCode));
            if (!httpMessage.empty()) CosAnalytics::CosExc("CosPostToken", httpMessage + std::to_string(errCode));
            return false;
        }
        args.secretid = doc.value("secretid", std::string{});
        args.secretkey = doc.value("secretkey", std::string{});
        args.token = doc.value("token", std::string{});
        args.expire_time = doc.value("expire_time", 0);
    } catch (const nlohmann::json::exception&) {
        engine::Debug::Log("换取临时密钥失败! error:unreadable reply");
        return false;
    }
    // A reply can be well formed and still carry no keys. Both the id and the key are required,
    // while an empty token passes.
    if (args.secretid.empty() || args.secretkey.empty()) {
        engine::Debug::Log("换取临时密钥失败! error:no keys in the reply");
        return false;
    }
    // The raw reply is kept only once the keys have been accepted.
    args.otherStr = reply;
    return true;
}

void CosToken::SetPaths(CosArgs& args) {
    switch (args.type) {
        case CosArgs::Type::Data:
            args.updateFilePath = CosConst::putdataPath() + "/" + CosConst::putdataFileName;
            break;
        case CosArgs::Type::CrashLog:
            args.updateFilePath = CosConst::putlogPath() + "/" + CosConst::putlogFileName;
            break;
        // A user operation keeps the updateFilePath its caller set.
        case CosArgs::Type::User: break;
    }
}
