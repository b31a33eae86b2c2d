#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

// Fields of a url-encoded form POST, in the order they were added.
class WWWForm {
public:
    void AddField(std::string name, std::string value) { m_fields.emplace_back(std::move(name), std::move(value)); }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return m_fields; }
    // "a=1&b=x%20y": names and values percent-encoded.
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
};

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError };

// How far a transfer has gone, as the transfer library last reported it. A total is 0 while it is
// unknown (no body to send, or no Content-Length yet). `status` is that of the reply whose headers
// arrived last, 0 before any.
struct WebProgress {
    uint64_t sent = 0;
    uint64_t sendTotal = 0;
    uint64_t received = 0;
    uint64_t receiveTotal = 0;
    long status = 0;
    friend bool operator==(const WebProgress&, const WebProgress&) = default;
};

// One HTTP request on the frame-polled transfer service. A routine awaits it:
//     auto req = engine::WebRequest::Get(url);
//     req->Send();
//     co_await req;
// Only the headers set here are sent: the transfer library's own Accept, Expect and
// Content-Type defaults are suppressed. TLS peers and host names are always verified.
class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body);
    static std::shared_ptr<WebRequest> Post(std::string url, const WWWForm& form);
    static std::shared_ptr<WebRequest> Put(std::string url, std::string body);
    static std::shared_ptr<WebRequest> Head(std::string url);

    WebRequest(std::string method, std::string url, std::string body);
    ~WebRequest() override;

    // Replaces an earlier value of the same name (names compare case-insensitively).
    void SetRequestHeader(const std::string& name, const std::string& value);
    // Whole-transfer limit in wall-clock seconds; 0 means none.
    void SetTimeout(int seconds) { m_timeoutSeconds = seconds; }
    int timeout() const { return m_timeoutSeconds; }
    // The most reply-body bytes taken; 0 means none. A longer reply is stopped while it arrives
    // and ends as a connection error with no body kept.
    void SetMaxBodyBytes(uint64_t bytes) { m_maxBodyBytes = bytes; }
    uint64_t maxBodyBytes() const { return m_maxBodyBytes; }

    // Starts the transfer; the frame loop drives it from here. A header holding CR or LF
    // (or a name with a colon) fails the request at once, before anything is sent.
    void Send();
    // Ends a transfer under way as a connection error.
    void Abort();

    bool isDone() const override { return m_result != WebRequestResult::InProgress && m_sent; }
    bool sent() const { return m_sent; }
    WebRequestResult result() const { return m_result; }
    long responseCode() const { return m_responseCode; }
    // Empty on success; never empty on failure.
    const std::string& error() const { return m_error; }
    const std::string& downloadText() const { return m_body; }
    // Brought up to date by each poll of the frame loop, on the main thread.
    const WebProgress& transferProgress() const { return m_progress; }
    std::string GetResponseHeader(const std::string& name) const;

    const std::string& method() const { return m_method; }
    const std::string& url() const { return m_url; }
    const std::string& uploadData() const { return m_upload; }
    const Headers& requestHeaders() const { return m_headers; }

private:
    friend class WebRequestService;
    void Complete(WebRequestResult result, long code, std::string error);

    std::string m_method;
    std::string m_url;
    std::string m_upload;
    Headers m_headers;
    int m_timeoutSeconds = 0;
    uint64_t m_maxBodyBytes = 0;
    bool m_bodyOverLimit = false;

    bool m_sent = false;
    WebRequestResult m_result = WebRequestResult::InProgress;
    long m_responseCode = 0;
    std::string m_error;
    std::string m_body;
    std::string m_statusLine;
    Headers m_responseHeaders;
    WebProgress m_progress;
    void* m_easy = nullptr;        // the transfer handle while in flight
    void* m_headerList = nullptr;  // its header list
    char m_errorBuffer[256] = {};
};

// Strips the query and fragment from a URL for logs: they may carry identifiers.
std::string RedactUrl(const std::string& url);

}  // namespace engine
