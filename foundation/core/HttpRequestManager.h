#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/WebRequest.h"
#include "foundation/core/Base64.h"
#include "foundation/core/JsonUtil.h"
#include "foundation/core/Log.h"

namespace Kestrel::Core {

// A polling text loader with a 10 s limit in game time, on the game manager's object.
class HttpRequestManager : public engine::Behaviour {
public:
    static constexpr float kLimit = 10.f;
    // The loader's own wall-clock limit, so a time scale of 0 cannot hold a request for good.
    static constexpr int kLoaderTimeout = 15;
    // A typed request that keeps failing is sent again at most this often, 1 s apart and doubling.
    static constexpr int kMaxReRequests = 5;
    static constexpr uint64_t kMaxReplyBytes = 64 * 1024;

    using FinishCallBack = std::function<void(const std::string&)>;

    static HttpRequestManager* Instance();

    void Request(std::string URL, FinishCallBack finishCallBack = nullptr, bool FailedDefaultInit = false,
                 bool FailedRequest = false);

    // The body is Base64 of UTF-8 JSON for a T.
    template <class T>
    void Request(std::string URL, std::function<void(const T&)> finishCallBack = nullptr, bool FailedDefaultInit = true,
                 bool FailedRequest = true) {
        StartCoroutine(ITyped<T>(this, std::move(URL), std::move(finishCallBack), FailedDefaultInit, FailedRequest, 0));
    }

private:
    struct Outcome {
        bool ok = false;
        std::string text;
        std::string error;
    };
    // Polls the loader once per frame; the outcome is filled when the routine ends.
    static engine::Routine IPoll(std::string URL, std::shared_ptr<Outcome> outcome);
    static engine::Routine IText(std::string URL, FinishCallBack finishCallBack, bool FailedDefaultInit);

    template <class T>
    static engine::Routine ITyped(HttpRequestManager* self, std::string URL, std::function<void(const T&)> finishCallBack,
                                  bool FailedDefaultInit, bool FailedRequest, int attempt) {
        auto outcome = std::make_shared<Outcome>();
        co_await IPoll(URL, outcome);
        std::optional<T> record;
        if (outcome->ok) {
            if (auto decoded = Base64::Decode(outcome->text)) {
                Log::i("Receive:" + *decoded);
                record = JsonUtil::FromJson<T>(*decoded);
                if (!record) outcome->error = "reply is not a record";
            } else {
                outcome->error = "reply is not Base64";
            }
        }
        if (record) {
            if (finishCallBack) finishCallBack(*record);
            co_return;
        }
        Log::e("Request Server Failled : " + outcome->error);
        if (FailedDefaultInit && finishCallBack) finishCallBack(T{});
        if (FailedRequest && attempt < kMaxReRequests) {
            co_await engine::Seconds{static_cast<double>(1 << attempt)};
            self->StartCoroutine(ITyped<T>(self, URL, finishCallBack, FailedDefaultInit, FailedRequest, attempt + 1));
        }
    }
};

}  // namespace Kestrel::Core
