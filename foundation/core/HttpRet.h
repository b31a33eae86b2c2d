#pragma once
#include <memory>
#include <string>

#include "engine/net/WebRequest.h"

namespace Kestrel::Core {

// What an HttpClient callback gets. The request handle (and the body behind `text`) is
// meant for the callback: read what you need there.
class HttpRet {
public:
    std::string url;
    int code = 0;      // status of the last attempt; 0 when no response came
    std::string msg;   // error text on failure, empty on success
    std::shared_ptr<engine::WebRequest> request;
    bool hasBody = false;  // set on success only

    bool isOk() const { return code >= 200 && code <= 299; }
    std::string text() const { return hasBody && request ? request->downloadText() : std::string(); }
};

}  // namespace Kestrel::Core
