#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/WebRequest.h"
#include "foundation/core/HttpRet.h"

namespace Kestrel::Core {

enum class ReqType { Get = 0, Post = 1, Put = 2, Head = 3 };

// One request per short-lived root object "HttpClient": started on the component's Start,
// retried once on any failure, ended with exactly one callback on the main thread.
//
// Headers: std::nullopt (or leaving the argument out, or passing `{}`) selects the defaults;
// an explicit `HttpClient::Headers{}` sends no headers at all. Headers go out in the order given
// (signed requests fix it).
//
// Every reply body is bounded: kDefaultMaxReplyBytes unless the caller sets its kind's limit on
// the returned client (before the next frame, when it starts). A longer reply fails the attempt.
class HttpClient : public engine::Behaviour {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using CallBack = std::function<void(const HttpRet&)>;

    static constexpr int kDefaultTimeout = 15;
    static constexpr int kPostTimeout = 30;
    static constexpr uint64_t kDefaultMaxReplyBytes = 64 * 1024;

    static HttpClient* Get(std::string url, CallBack callBack, std::optional<Headers> headers = std::nullopt);
    static HttpClient* Get(std::string url, int timeout, CallBack callBack, std::optional<Headers> headers = std::nullopt);
    static HttpClient* Post(std::string url, std::string postData, CallBack callBack,
                     std::optional<Headers> headers = std::nullopt);
    static HttpClient* Post(std::string url, engine::WWWForm form, CallBack callBack,
                     std::optional<Headers> headers = std::nullopt);
    static HttpClient* Put(std::string url, std::string bodyData, CallBack callBack,
                    std::optional<Headers> headers = std::nullopt);
    static HttpClient* Put(std::string url, int timeout, std::string bodyData, CallBack callBack,
                    std::optional<Headers> headers = std::nullopt);
    static HttpClient* Head(std::string url, CallBack callBack, std::optional<Headers> headers = std::nullopt);
    static HttpClient* Head(std::string url, int timeout, CallBack callBack, std::optional<Headers> headers = std::nullopt);

    using Progress = std::function<void(const engine::WebProgress&)>;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int reRequestCount() const { return reRequest; }
    HttpClient* SetMaxReplyBytes(uint64_t bytes) {
        m_maxReplyBytes = bytes;
        return this;
    }
    // Called once a frame while an attempt is under way, when its counts have changed since the
    // last call (a retry's start again from nothing).
    HttpClient* SetProgress(Progress onProgress) {
        m_onProgress = std::move(onProgress);
        return this;
    }
    // The address the failure warning shows in place of the URL, for callers whose URL carries an
    // identity; it is redacted as the URL would be.
    HttpClient* SetLoggedUrl(std::string url) {
        m_loggedUrl = std::move(url);
        return this;
    }

private:
    static HttpClient* Create(std::string url, ReqType type, CallBack callBack, std::optional<Headers> headers);
    static engine::Routine Attempt(HttpClient* self);
    std::shared_ptr<engine::WebRequest> Build() const;
    void Succeed(const std::shared_ptr<engine::WebRequest>& request);
    void Fail(const std::shared_ptr<engine::WebRequest>& request);
    void Deliver(const HttpRet& ret);

    std::string m_url;
    std::optional<Headers> m_headers;
    CallBack m_callBack;
    ReqType m_reqType = ReqType::Get;
    std::string m_postData;
    std::optional<engine::WWWForm> m_WWWForm;
    int _timeout = kDefaultTimeout;
    int reRequest = 0;
    uint64_t m_maxReplyBytes = kDefaultMaxReplyBytes;
    Progress m_onProgress;
    engine::WebProgress m_shownProgress;
    std::string m_loggedUrl;
    engine::RoutineHandle m_task;
    std::shared_ptr<engine::WebRequest> m_request;
    bool m_delivered = false;
};

}  // namespace Kestrel::Core
