#pragma once
#include <functional>
#include <memory>
#include <string>

#include "services/cloud/CosArgs.h"

// The key exchange: a network time, a credential over it and the one object key, and a POST to the
// key service for temporary keys. Main thread.
class CosToken {
public:
    // Null when the exchange ended without credentials.
    using OnAction = std::function<void(std::shared_ptr<CosArgs>)>;

    // cosBytesType: "get" (downloads and checks) or "put" (uploads).
    static void GetToken(std::shared_ptr<CosArgs> args, const std::string& cosBytesType, OnAction onAction);
    static void PostMsg(std::shared_ptr<CosArgs> args, const std::string& cosBytesType, int64_t time, OnAction onAction);

    // Copies the key reply into args; false when it is unreadable or refused (with the log of the refusal).
    static bool ReadReply(CosArgs& args, const std::string& reply, const std::string& httpMessage);
    // The local upload file by type (the object key is fixed before the exchange).
    static void SetPaths(CosArgs& args);
};
