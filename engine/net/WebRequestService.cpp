/*
 * Runs HTTP requests on a libcurl multi handle that is polled from the player's Network phase.
 * Start sets up an easy handle from the request, enters it in the live table and adds it to the
 * multi handle; Poll then moves the transfers on and completes those that have ended. Abort is the
 * other way out. Both endings go through Detach, then free the easy handle and header list and
 * clear the request's pointers to them. The curl callbacks write straight into the request through
 * a raw pointer, so the table's shared pointer has to hold it for as long as the transfer runs.
 */
#include "engine/net/WebRequestService.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/net/WebRequest.h"

namespace engine {

namespace {

struct ServiceState {
    CURLM* multi = nullptr;
    Player* player = nullptr;
    Player::HookId hook = 0;
    // Owns a share of each request in flight, so a caller may drop its own pointer without leaving
    // the callbacks, error buffer or upload data dangling.
    std::unordered_map<CURL*, std::shared_ptr<WebRequest>> live;
};

void AbortAll(ServiceState& st);

// A torn-down player takes its transfers with it; the multi handle stays for the next.
ServiceState& State() {
    static PerRun<ServiceState> s{[] { return ServiceState{}; }, [](ServiceState& st) { AbortAll(st); }};
    return *s;
}

void AbortAll(ServiceState& st) {
    std::vector<WebRequest*> live;
    // Abort erases from this table through Detach, which would invalidate the iterator of a direct
    // loop, so the pointers are collected first.
    for (auto& [easy, request] : st.live) live.push_back(request.get());
    for (WebRequest* request : live) WebRequestService::Abort(request);
    // With the player forgotten, the next EnsureService adds a hook again, even if a new player
    // sits at the same address.
    st.player = nullptr;
    st.hook = 0;
}

std::string OverLimitError(uint64_t limit) {
    return "Reply body larger than " + std::to_string(limit) + " bytes";
}

// Cuts CR, LF and spaces from the end but only spaces from the start: " text/html\r\n" becomes
// "text/html", and blank text becomes empty.
std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string{} : text.substr(start);
}

bool IsHeader(const std::string& name, const char* wanted) {
    // Equal lengths keep the index below within both strings.
    if (name.size() != std::char_traits<char>::length(wanted)) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(wanted[i])))
            return false;
    return true;
}

// Creates the multi handle once and adds a poll hook when the current player differs from the
// hooked one. With no current player there is no hook, and transfers advance only when Poll is
// called directly.
void EnsureService() {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    ServiceState& s = State();
    Player* current = Player::Current();
    if (s.multi && s.player == current) return;
    if (!s.multi) s.multi = curl_multi_init();
    s.player = current;
    if (current) s.hook = current->AddHook(FramePhase::Network, hook_order::kDefault, [] { WebRequestService::Poll(); });
}

}  // namespace

const char* WebRequestService::RedirectProtocolsFor(const std::string& url) {
    // Without a colon find returns npos and the whole string is taken as the scheme, which then
    // gets the wider list. "HTTPS:" in capitals still counts as https.
    std::string scheme = url.substr(0, url.find(':'));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "https" ? "https" : "http,https";
}

void WebRequestService::Start(const std::shared_ptr<WebRequest>& request) {
    EnsureService();
    ServiceState& s = State();
    CURL* easy = curl_easy_init();
    if (!easy) {
        // The request ends here without having entered the live table, so there is nothing to
        // detach or free.
        request->Complete(WebRequestResult::ConnectionError, 0, "Cannot create a transfer");
        return;
    }
    WebRequest& r = *request;
    curl_easy_setopt(easy, CURLOPT_URL, r.m_url.c_str());
    // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocolsFor(r.m_url));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl keeps this pointer and writes its failure text there; Poll prefers that text to the
    // generic one for the code.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.m_errorBuffer);
    // The unary plus turns the lambda into a plain function pointer, which the variadic setopt
    // needs. For that the lambda can't capture, so the request comes in through the user pointer.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* req = static_cast<WebRequest*>(user);
        size_t n = size * count;
        // The test comes before the append: with a limit of 100 and 90 bytes held, a block of 20
        // is refused whole, since 110 is over. The flag lets Poll tell this stop from other write
        // failures.
        if (req->m_maxBodyBytes && req->m_body.size() + n > req->m_maxBodyBytes) {
            // A short count makes the transfer library stop the transfer at once.
            req->m_bodyOverLimit = true;
            return 0;
        }
        req->m_body.append(data, n);
        return n;
    });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* req = static_cast<WebRequest*>(user);
        std::string line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line (a redirect or an interim answer) starts a new header set.
            req->m_statusLine = Trim(line);
            req->m_responseHeaders.clear();
        } else if (size_t colon = line.find(':'); colon != std::string::npos) {
            // Splits at the first colon, so a value may hold more of them. The blank line that
            // ends the headers has no colon and is skipped.
            req->m_responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        // Any other count would make libcurl fail the transfer, so ignored lines are reported as
        // taken too.
        return size * count;
    });
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    // Called from inside the multi handle's perform, so on the polling (main) thread; it only
    // records the counts, which the request's owner reads after the poll.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION,
                     +[](void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) -> int {
                         auto* req = static_cast<WebRequest*>(user);
                         WebProgress& p = req->m_progress;
                         // Negative counts are raised to 0 before the cast, which would otherwise
                         // turn them into huge unsigned values.
                         p.received = static_cast<uint64_t>(std::max<curl_off_t>(dlNow, 0));
                         p.receiveTotal = static_cast<uint64_t>(std::max<curl_off_t>(dlTotal, 0));
                         p.sent = static_cast<uint64_t>(std::max<curl_off_t>(ulNow, 0));
                         p.sendTotal = static_cast<uint64_t>(std::max<curl_off_t>(ulTotal, 0));
                         curl_easy_getinfo(static_cast<CURL*>(req->m_easy), CURLINFO_RESPONSE_CODE, &p.status);
                         // A nonzero return would abort the transfer.
                         return 0;
                     });
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &r);
    if (r.m_timeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.m_timeoutSeconds) * 1000L);

    if (r.m_method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (r.m_method == "POST" || r.m_method == "PUT") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl doesn't copy this data: m_upload must stay unchanged until the transfer ends.
        // The explicit size below lets the body hold zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.m_upload.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.m_upload.size()));
        // PUT takes the same in-memory body path as POST, with only the verb replaced.
        if (r.m_method == "PUT") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    curl_slist* headers = nullptr;
    bool hasAccept = false, hasExpect = false, hasType = false;
    for (const auto& [name, value] : r.m_headers) {
        hasAccept |= IsHeader(name, "Accept");
        hasExpect |= IsHeader(name, "Expect");
        hasType |= IsHeader(name, "Content-Type");
        // "Name;" sends a header with an empty value; "Name:" would remove it.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headers = curl_slist_append(headers, line.c_str());
    }
    // A name with a bare colon makes libcurl leave out its own header. It is added only when the
    // caller set none, so the caller's value still goes out.
    if (!hasAccept) headers = curl_slist_append(headers, "Accept:");
    if (!hasExpect) headers = curl_slist_append(headers, "Expect:");
    if (!hasType) headers = curl_slist_append(headers, "Content-Type:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    // Set before the handle joins the multi handle, because the progress callback reads m_easy.
    // libcurl doesn't copy the header list either, so it is kept until the easy handle is cleaned
    // up.
    r.m_easy = easy;
    r.m_headerList = headers;
    s.live[easy] = request;
    curl_multi_add_handle(s.multi, easy);
}

namespace {
// Takes a transfer out of the table and the multi handle but leaves freeing the easy handle to the
// caller. The returned pointer may be the last one to the request; it is null for a handle not in
// the table.
std::shared_ptr<WebRequest> Detach(CURL* easy) {
    ServiceState& s = State();
    auto it = s.live.find(easy);
    if (it == s.live.end()) return nullptr;
    std::shared_ptr<WebRequest> request = it->second;
    s.live.erase(it);
    curl_multi_remove_handle(s.multi, easy);
    return request;
}
}  // namespace

void WebRequestService::Abort(WebRequest* request) {
    auto* easy = static_cast<CURL*>(request->m_easy);
    if (!easy) return;
    // Holds the request through Complete, now that the table's share is gone.
    std::shared_ptr<WebRequest> keep = Detach(easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(static_cast<curl_slist*>(request->m_headerList));
    request->m_easy = nullptr;
    request->m_headerList = nullptr;
    request->Complete(WebRequestResult::ConnectionError, 0, "Request aborted");
}

void WebRequestService::Poll() {
    ServiceState& s = State();
    if (!s.multi || s.live.empty()) return;
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // The handle and result are copied out before Detach, because removing the handle from the
        // multi handle invalidates the message.
        CURL* easy = msg->easy_handle;
        CURLcode code = msg->data.result;
        std::shared_ptr<WebRequest> request = Detach(easy);
        if (!request) continue;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        WebRequest& r = *request;
        // Checked before the code, since the refused write also shows up as a curl failure and
        // would hide the real reason. The part already received is dropped.
        if (r.m_bodyOverLimit) {
            r.m_body.clear();
            r.m_body.shrink_to_fit();
            r.Complete(WebRequestResult::ConnectionError, status, OverLimitError(r.m_maxBodyBytes));
        } else if (code != CURLE_OK) {
            std::string error = r.m_errorBuffer[0] ? r.m_errorBuffer : curl_easy_strerror(code);
            r.Complete(WebRequestResult::ConnectionError, status, std::move(error));
        } else if (status >= 400) {
            // Gives, for example, "HTTP/1.1 404 Not Found", or "HTTP 404" when no status line was
            // seen. The reply body is left in place.
            std::string error = r.m_statusLine.empty() ? "HTTP " + std::to_string(status) : r.m_statusLine;
            r.Complete(WebRequestResult::ProtocolError, status, std::move(error));
        } else {
            r.Complete(WebRequestResult::Success, status, {});
        }
        // The easy handle goes before the header list it still points to.
        curl_easy_cleanup(easy);
        curl_slist_free_all(static_cast<curl_slist*>(r.m_headerList));
        r.m_easy = nullptr;
        r.m_headerList = nullptr;
    }
}

size_t WebRequestService::InFlight() { return State().live.size(); }

}  // namespace engine
