/*
 * Runs one GET as a coroutine: the limits are set before the send, the routine suspends until the
 * request ends, and the callback runs before a failure is logged.
 */
#include "foundation/core/WWWRequest.h"

#include "engine/core/GameObject.h"
#include "engine/net/WebRequest.h"
#include "foundation/core/Log.h"

namespace Kestrel::Core {

void WWWRequest::Start() { engine::GameObject::DontDestroyOnLoad(gameObject()); }

engine::Routine WWWRequest::IRequest(std::string url, std::function<void(const std::string&)> onReadResult) {
    // An empty url ends the routine without calling onReadResult, so a caller cannot count on a
    // reply.
    if (url.empty()) co_return;
    auto request = engine::WebRequest::Get(url);
    request->SetTimeout(timeoutSeconds);
    request->SetMaxBodyBytes(kMaxReplyBytes);
    request->Send();
    co_await request;
    bool failed = request->result() != engine::WebRequestResult::Success;
    if (onReadResult) onReadResult(failed ? std::string() : request->downloadText());
    if (failed) Log::w("Version update request warning : www " + request->error());
}

}  // namespace Kestrel::Core
