/*
 * Carries one HTTP call on a game object of its own and answers the caller through a callback. A
 * factory fills in the fields, Start runs Attempt, and Attempt builds and sends a request, tries
 * once more after a failure and ends in Succeed or Fail. Both hand the result to Deliver, while
 * OnDestroy covers the case that the object goes first. m_delivered is shared by these ends, so
 * that whichever comes first answers and the other stays silent.
 */
#include "foundation/core/HttpClient.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "foundation/core/Log.h"

namespace Kestrel::Core {

// Nothing is sent here. Build reads the fields when the attempt runs, so a factory may still set
// the timeout or body on the returned client before Start.
HttpClient* HttpClient::Create(std::string url, ReqType type, CallBack callBack, std::optional<Headers> headers) {
    auto* client = engine::GameObject::Create("HttpClient")->AddComponent<HttpClient>();
    client->m_url = std::move(url);
    client->m_reqType = type;
    client->m_callBack = std::move(callBack);
    client->m_headers = std::move(headers);
    return client;
}

HttpClient* HttpClient::Get(std::string url, CallBack callBack, std::optional<Headers> headers) {
    return Create(std::move(url), ReqType::Get, std::move(callBack), std::move(headers));
}

HttpClient* HttpClient::Get(std::string url, int timeout, CallBack callBack, std::optional<Headers> headers) {
    auto* client = Create(std::move(url), ReqType::Get, std::move(callBack), std::move(headers));
    client->_timeout = timeout;
    return client;
}

HttpClient* HttpClient::Post(std::string url, std::string postData, CallBack callBack, std::optional<Headers> headers) {
    auto* client = Create(std::move(url), ReqType::Post, std::move(callBack), std::move(headers));
    client->m_postData = std::move(postData);
    return client;
}

HttpClient* HttpClient::Post(std::string url, engine::WWWForm form, CallBack callBack, std::optional<Headers> headers) {
    auto* client = Create(std::move(url), ReqType::Post, std::move(callBack), std::move(headers));
    // Holding a form is what makes Build choose the form request; m_postData is then not read.
    client->m_WWWForm = std::move(form);
    return client;
}

HttpClient* HttpClient::Put(std::string url, std::string bodyData, CallBack callBack, std::optional<Headers> headers) {
    auto* client = Create(std::move(url), ReqType::Put, std::move(callBack), std::move(headers));
    client->m_postData = std::move(bodyData);
    return client;
}

HttpClient* HttpClient::Put(std::string url, int timeout, std::string bodyData, CallBack callBack,
                            std::optional<Headers> headers) {
    auto* client = Create(std::move(url), ReqType::Put, std::move(callBack), std::move(headers));
    client->m_postData = std::move(bodyData);
    client->_timeout = timeout;
    return client;
}

HttpClient* HttpClient::Head(std::string url, CallBack callBack, std::optional<Headers> headers) {
    return Create(std::move(url), ReqType::Head, std::move(callBack), std::move(headers));
}

HttpClient* HttpClient::Head(std::string url, int timeout, CallBack callBack, std::optional<Headers> headers) {
    auto* client = Create(std::move(url), ReqType::Head, std::move(callBack), std::move(headers));
    client->_timeout = timeout;
    return client;
}

void HttpClient::Start() {
    // A second Start replaces the running attempt, so that two loops do not share m_request and
    // the retry count.
    if (m_task.valid()) StopCoroutine(m_task);
    m_task = StartCoroutine(Attempt(this));
}

// Polls the current request and calls the listener only when the figures differ from those last
// shown. A retry puts a new request into m_request, so the figures can fall back.
void HttpClient::Update() {
    if (!m_onProgress || !m_request) return;
    const engine::WebProgress& now = m_request->transferProgress();
    if (now == m_shownProgress) return;
    m_shownProgress = now;
    m_onProgress(now);
}

std::shared_ptr<engine::WebRequest> HttpClient::Build() const {
    std::shared_ptr<engine::WebRequest> request;
    Headers defaults;
    switch (m_reqType) {
        case ReqType::Get:
            request = engine::WebRequest::Get(m_url);
            request->SetTimeout(_timeout);
            defaults = {{"Content-Type", "application/json;charset=utf-8"}, {"Accept", "application/json"}};
            break;
        case ReqType::Post:
            if (m_WWWForm) {
                request = engine::WebRequest::Post(m_url, *m_WWWForm);
                defaults = {{"Content-Type", "application/x-www-form-urlencoded"}};
            } else {
                request = engine::WebRequest::Post(m_url, m_postData);
                defaults = {{"Content-Type", "application/json"}};
            }
            // Post takes this fixed limit; _timeout is not read for it.
            request->SetTimeout(kPostTimeout);
            break;
        case ReqType::Put:
            request = engine::WebRequest::Put(m_url, m_postData);
            request->SetTimeout(_timeout);
            defaults = {{"Content-Type", "application/json;charset=utf-8"}, {"Accept", "application/json"}};
            break;
        case ReqType::Head:
            request = engine::WebRequest::Head(m_url);
            request->SetTimeout(_timeout);
            defaults = {{"Content-Type", "application/json;charset=utf-8"}, {"Accept", "application/json"}};
            break;
    }
    // The caller's headers replace the defaults whole and are not merged: passing only Accept
    // means Content-Type is not set here.
    for (const auto& [name, value] : m_headers ? *m_headers : defaults) request->SetRequestHeader(name, value);
    request->SetMaxBodyBytes(m_maxReplyBytes);
    return request;
}

engine::Routine HttpClient::Attempt(HttpClient* self) {
    for (;;) {
        // Each attempt gets a newly built request from the same fields. The local pointer holds it
        // during the wait, independently of m_request.
        std::shared_ptr<engine::WebRequest> request = self->Build();
        self->m_request = request;
        request->Send();
        co_await request;
        if (request->result() == engine::WebRequestResult::Success) {
            self->Succeed(request);
            co_return;
        }
        // Any failure, a 404 as well as a time-out, is sent once more at once.
        ++self->reRequest;
        // Counting from 0, the first failure makes 1 and the loop runs again; the second makes 2
        // and ends in Fail. That is two sends at most, for Post and Put as well.
        if (self->reRequest >= 2) {
            self->Fail(request);
            co_return;
        }
    }
}

void HttpClient::Succeed(const std::shared_ptr<engine::WebRequest>& request) {
    // Destroy is asked for before the callback, so the object goes even if the callback throws.
    // Members are still used afterwards, which relies on the destruction not taking place at once.
    engine::GameObject::Destroy(gameObject());
    HttpRet ret;
    ret.url = m_url;
    ret.code = static_cast<int>(request->responseCode());
    ret.request = request;
    ret.hasBody = true;
    Deliver(ret);
}

void HttpClient::Fail(const std::shared_ptr<engine::WebRequest>& request) {
    // A network failure (time-out included) has no status, whatever arrived before it.
    int code = request->result() == engine::WebRequestResult::ProtocolError ? static_cast<int>(request->responseCode()) : 0;
    const std::string& error = request->error();
    // m_loggedUrl, when set, stands in for the address in the log, and either one passes through
    // RedactUrl. ret.url below still carries m_url as given.
    std::string shown = "[" + engine::RedactUrl(m_loggedUrl.empty() ? m_url : m_loggedUrl) + "] errorCode:" + std::to_string(code);
    switch (m_reqType) {
        case ReqType::Get: Log::w("==[NetRequest IGet]==" + shown + " error:" + error); break;
        case ReqType::Post: Log::w("==[NetRequest IPost]=" + shown + " error:" + error); break;
        case ReqType::Put: Log::w("==[NetRequest IPut]==" + shown + " error:" + error); break;
        case ReqType::Head: Log::w("==[NetRequest IHead]==" + shown + "  msg:" + error); break;
    }
    engine::GameObject::Destroy(gameObject());
    HttpRet ret;
    ret.url = m_url;
    ret.code = code;
    ret.msg = error;
    ret.request = request;
    Deliver(ret);
}

void HttpClient::Deliver(const HttpRet& ret) {
    // Set before the callback runs, so that an OnDestroy during or after it returns at once and
    // does not answer again.
    m_delivered = true;
    CallBack callBack = std::move(m_callBack);
    m_callBack = nullptr;
    if (callBack) callBack(ret);
    m_request.reset();
}

void HttpClient::OnDestroy() {
    if (m_delivered) return;
    m_delivered = true;
    if (m_request) m_request->Abort();
    m_request.reset();
    // Destroyed before its answer (a scene load, a caller): the caller still hears once,
    // on the next drain of the main-thread queue.
    if (CallBack callBack = std::move(m_callBack)) {
        // No status and no request are filled in for this answer. The lambda owns the callback and
        // a copy of ret and does not capture this, since the component may be gone when the queue
        // is drained.
        HttpRet ret;
        ret.url = m_url;
        ret.msg = "Request aborted";
        engine::MainThreadQueue::Enqueue([callBack = std::move(callBack), ret] { callBack(ret); });
    }
}

}  // namespace Kestrel::Core
