/*
 * Holds one HTTP request from setup to result, while WebRequestService does the transfer. The
 * factories fix method, URL and body; headers and timeout are set before Send, which checks the
 * headers and hands the request to the service. A request counts as done once it was sent and its
 * result has left InProgress, and Complete is what sets the result here. Form encoding and URL
 * redaction are helpers beside it.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/net/WebRequestService.h"

namespace engine {

namespace {
bool SameName(const std::string& a, const std::string& b) {
    // The casts matter: tolower is undefined for negative values, which a plain char above 127 may
    // be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void PercentEncode(const std::string& text, std::string& out) {
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : text) {
        // Works on bytes, not characters: a space becomes %20, and a two-byte UTF-8 letter such as
        // C3 A9 becomes %C3%A9. The high four bits pick the first hex digit and the low four the
        // second.
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

// CR or LF would end the header line early and start another, and a colon would end the name
// early. A colon within the value is allowed.
bool HeaderIsSafe(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    if (name.find_first_of("\r\n:") != std::string::npos) return false;
    return value.find_first_of("\r\n") == std::string::npos;
}
}  // namespace

std::string WWWForm::Encode() const {
    std::string out;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (i) out += '&';
        PercentEncode(m_fields[i].first, out);
        out += '=';
        PercentEncode(m_fields[i].second, out);
    }
    return out;
}

WebRequest::WebRequest(std::string method, std::string url, std::string body)
    : m_method(std::move(method)), m_url(std::move(url)), m_upload(std::move(body)) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>("GET", std::move(url), std::string{});
}
std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body) {
    return std::make_shared<WebRequest>("POST", std::move(url), std::move(body));
}
std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WWWForm& form) {
    return std::make_shared<WebRequest>("POST", std::move(url), form.Encode());
}
std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string body) {
    return std::make_shared<WebRequest>("PUT", std::move(url), std::move(body));
}
std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    return std::make_shared<WebRequest>("HEAD", std::move(url), std::string{});
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    for (auto& header : m_headers)
        if (SameName(header.first, name)) {
            header.second = value;
            return;
        }
    m_headers.emplace_back(name, value);
}

void WebRequest::Send() {
    if (m_sent) return;
    // Set before the header check, because isDone needs it: a refused request must count as done,
    // or a routine awaiting it would wait forever.
    m_sent = true;
    for (const auto& [name, value] : m_headers)
        if (!HeaderIsSafe(name, value)) {
            // The value is not echoed: it may be built from outside data.
            Complete(WebRequestResult::ConnectionError, 0, "Refused request header \"" + name + "\": holds CR, LF or a colon");
            return;
        }
    // shared_from_this needs the request to be owned by a shared_ptr, as the factories make it; a
    // request on the stack would throw here.
    WebRequestService::Start(shared_from_this());
}

void WebRequest::Abort() {
    // Before Send there is no transfer to stop, and after completion the result stands.
    if (!m_sent || isDone()) return;
    WebRequestService::Abort(this);
}

// Gives the first match when a header was repeated. An absent header and one with an empty value
// both come back as an empty string.
std::string WebRequest::GetResponseHeader(const std::string& name) const {
    for (const auto& header : m_responseHeaders)
        if (SameName(header.first, name)) return header.second;
    return {};
}

void WebRequest::Complete(WebRequestResult result, long code, std::string error) {
    m_result = result;
    m_responseCode = code;
    m_error = std::move(error);
}

std::string RedactUrl(const std::string& url) {
    size_t cut = url.find_first_of("?#");
    std::string out = url.substr(0, cut);
    // Credentials in the authority are dropped as well.
    size_t scheme = out.find("://");
    // Without a scheme the authority is taken to start at 0.
    size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    size_t slash = out.find('/', authority);
    size_t at = out.rfind('@', slash == std::string::npos ? out.size() : slash);
    if (at != std::string::npos && at >= authority) out.erase(authority, at + 1 - authority);
    // The marker shows that something was cut; a URL with only a fragment gets the same one.
    if (cut != std::string::npos) out += "?[redacted]";
    return out;
}

}  // namespace engine
