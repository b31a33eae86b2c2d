#include "foundation/core/HttpRequestManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "game/flow/GameManager.h"

namespace Kestrel::Core {

namespace {
engine::PerRun<engine::Ref<HttpRequestManager>> g_instance;
}

HttpRequestManager* HttpRequestManager::Instance() { return GameManagerComponent(g_instance, "HttpRequestManager"); }

void HttpRequestManager::Request(std::string URL, FinishCallBack finishCallBack, bool FailedDefaultInit,
                                 bool /*FailedRequest*/) {
    StartCoroutine(IText(std::move(URL), std::move(finishCallBack), FailedDefaultInit));
}

engine::Routine HttpRequestManager::IPoll(std::string URL, std::shared_ptr<Outcome> outcome) {
    auto request = engine::WebRequest::Get(URL);
    request->SetTimeout(kLoaderTimeout);
    request->SetMaxBodyBytes(kMaxReplyBytes);
    request->Send();
    float timer = 0;
    for (;;) {
        std::string error = request->isDone() ? request->error() : std::string();
        timer += engine::Time::deltaTime();
        if (request->isDone() || !error.empty()) {
            outcome->ok = error.empty();
            outcome->text = outcome->ok ? request->downloadText() : std::string();
            outcome->error = error;
            co_return;
        }
        if (timer > kLimit) {
            request->Abort();
            outcome->error = "OverTime!";
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine HttpRequestManager::IText(std::string URL, FinishCallBack finishCallBack, bool FailedDefaultInit) {
    auto outcome = std::make_shared<Outcome>();
    co_await IPoll(URL, outcome);
    if (outcome->ok) {
        if (finishCallBack) finishCallBack(outcome->text);
        co_return;
    }
    Log::i("Request Server Failled : " + outcome->error + " url:" + engine::RedactUrl(URL));
    // Without FailedDefaultInit a failure is only logged; with it, the callback receives the error
    // text in the place of a body.
    if (FailedDefaultInit && finishCallBack) finishCallBack(outcome->error);
}

}  // namespace Kestrel::Core
