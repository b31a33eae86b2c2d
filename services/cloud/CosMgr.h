#pragma once
#include <functional>
#include <memory>
#include <string>

#include "foundation/core/Singleton.h"
#include "services/cloud/CosArgs.h"
#include "services/cloud/CosHeadRet.h"
#include "services/cloud/CosRet.h"
#include "services/cloud/CosXmlClient.h"

// The cloud save: copies of the save archive, crash-log archives and the user record in the object
// store, each transfer behind its own key exchange. Every operation answers its action once, on the
// main thread: also before Init, and with an empty player id.
class CosMgr : public Kestrel::Core::Singleton<CosMgr> {
public:
    using RetAction = std::function<void(const CosRet&)>;
    using HeadAction = std::function<void(const CosHeadRet&)>;

    CosArgsConfig cosArgsConfig;
    bool isInit = false;

    // Once per process; later calls are ignored.
    void Init(CosProjectName projectName, const std::string& dataPath, CosRegionType regionType);

    void HeadData(const std::string& unionID, HeadAction headAction);
    void GetData(const std::string& unionID, RetAction getAction);
    void PutData(const std::string& unionID, RetAction putAction);
    void PutLogData(const std::string& unionID, RetAction putAction);

    // The user record kestrel/kestrel.data as user/<device id>.txt, always on the mainland bucket.
    void PutUser();
    void GetUser(RetAction getAction);
    void HeadUser(HeadAction headAction);

    // The shared storage client, made on the first successful exchange; null before.
    static const CosXmlClient* Client();
    // The last exchange's credential (the client's provider); requests are signed with their own.
    static const CosCredential& ProviderCredential();

    static constexpr float kLoadingTimeout = 20.0f;

private:
    enum class Op { Head, Get, Put };
    void Run(Op op, std::shared_ptr<CosArgs> args, bool timer, RetAction retAction, HeadAction headAction);
    void Transfer(Op op, CosArgs::Type type, const std::string& unionID, RetAction action);
    std::shared_ptr<CosArgs> UserArgs() const;
    static void Configure(const CosArgs& args);
};
