/*
 * Runs a scripted HTTP/1.1 server on loopback for tests, and separately holds a port that is bound
 * without listening. The constructor listens and starts an accept thread; each accepted connection
 * gets a worker that reads one request, records it, picks a reply by path, sends it as its kind
 * asks and closes. One mutex guards the routes, prefixes, recorded requests and worker list. Stop
 * sets an atomic flag, wakes the accept thread and joins it before the workers, so no new worker
 * can appear while they are collected.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

// Header names compare without regard to case. The size check must come first, since this form of
// std::equal would read past the end of a shorter b. The casts are needed because tolower is
// undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A status not listed still gets a phrase: 418 goes out as "HTTP/1.1 418 Status".
const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// A certificate for 127.0.0.1 signed by its own key: well-formed, but trusted by no one.
SSL_CTX* MakeSelfSignedContext() {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // X.509 versions count from zero, so 2 means version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago, which tolerates small clock differences, until an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    // Clients match an IP address against the subject alternative name, not just the CN.
    // X509_add_ext stores a copy, so the extension made here is still ours to free.
    if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1")) {
        X509_add_ext(cert, san, -1);
        X509_EXTENSION_free(san);
    }
    // The signature covers the fields and extensions set above, so signing has to come after them.
    X509_sign(cert, key, EVP_sha256());
    // The context takes its own references to the certificate and key, which is why both can be
    // freed before returning. The context itself passes to the caller, and Stop frees it.
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ctx;
}

}  // namespace

// A header sent twice yields its first value. An empty optional means the header was absent, while
// a header sent without a value gives an empty string.
std::optional<std::string> SeenRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return std::nullopt;
}

ScriptedReply ScriptedReply::Ok(std::string body, std::vector<std::pair<std::string, std::string>> headers) {
    ScriptedReply r;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}
ScriptedReply ScriptedReply::Status(int status, std::string body) {
    ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}
ScriptedReply ScriptedReply::Stall() {
    ScriptedReply r;
    r.kind = Kind::Stall;
    return r;
}
ScriptedReply ScriptedReply::Reset() {
    ScriptedReply r;
    r.kind = Kind::Reset;
    return r;
}
// cutAfter may be larger than the body; Answer clamps it, and the whole body is then sent.
ScriptedReply ScriptedReply::Cut(std::string body, size_t cutAfter) {
    ScriptedReply r;
    r.kind = Kind::Cut;
    r.body = std::move(body);
    r.cutAfter = cutAfter;
    return r;
}
ScriptedReply ScriptedReply::Unsized(std::string body) {
    ScriptedReply r;
    r.kind = Kind::Unsized;
    r.body = std::move(body);
    return r;
}

// The delay applies before each body byte, so 10 bytes at 50 ms take about half a second.
ScriptedReply ScriptedReply::Slow(std::string body, std::chrono::milliseconds perByte) {
    ScriptedReply r;
    r.kind = Kind::Slow;
    r.body = std::move(body);
    r.delay = perByte;
    return r;
}

// The descriptors, port and TLS context are set before the accept thread starts and released after
// all threads are joined, so the threads read them without the lock.
struct LoopbackHttpServer::Impl {
    Transport transport;
    int listenFd = -1;
    // An eventfd that Stop writes to, because the accept thread polls without a timeout and would
    // not otherwise notice the flag.
    int wakeFd = -1;
    uint16_t port = 0;
    SSL_CTX* tls = nullptr;
    std::atomic<bool> stopping{false};
    std::thread acceptor;

    // Guards connections, routes, prefixes and seen.
    mutable std::mutex mutex;
    struct Worker {
        std::thread thread;
        // Shared with the thread's own lambda, so the flag stays valid when the vector moves or
        // erases its Worker.
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> connections;
    // A route uses its handler if it has one, otherwise its replies. The counter next keeps
    // growing past the last reply, and Pick clamps it.
    struct Route {
        std::vector<ScriptedReply> replies;
        std::function<ScriptedReply(const SeenRequest&)> handler;
        size_t next = 0;
    };
    std::map<std::string, Route> routes;
    std::map<std::string, std::function<ScriptedReply(const SeenRequest&)>> prefixes;
    std::vector<SeenRequest> seen;

    // Waits for the socket to be readable; false when stopping or after limitMs.
    bool WaitReadable(int fd, int limitMs) {
        // Polling in 20 ms slices lets a stop be noticed quickly; a limit of 10000 means up to 500
        // slices.
        for (int waited = 0; waited < limitMs && !stopping; waited += 20) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }

    // Sleeps in small steps so Stop is not held up.
    void Pause(std::chrono::milliseconds span) {
        auto until = std::chrono::steady_clock::now() + span;
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Hides whether the connection is plain or TLS. It owns neither the descriptor nor the SSL
    // object; Serve releases both.
    struct Conn {
        int fd;
        SSL* ssl = nullptr;
        Impl* server;
        // Zero or less means closed, failed or timed out. Plain reads wait here for up to 10
        // seconds; TLS reads skip that wait and depend on the receive timeout set in Serve, since
        // decrypted bytes may already sit inside the SSL object while the socket has nothing to
        // read.
        long Read(char* buf, size_t size) {
            if (ssl) return SSL_read(ssl, buf, static_cast<int>(size));
            if (!server->WaitReadable(fd, 10000)) return -1;
            return recv(fd, buf, size, 0);
        }
        bool Write(const std::string& data) {
            size_t done = 0;
            while (done < data.size()) {
                // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a
                // write to a closed peer into an error return instead of a SIGPIPE that would end
                // the test process.
                long n = ssl ? SSL_write(ssl, data.data() + done, static_cast<int>(data.size() - done))
                             : send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
                if (n <= 0) return false;
                done += static_cast<size_t>(n);
            }
            return true;
        }
    };

    // On false the caller closes the connection without a reply, and the request is not recorded.
    bool ReadRequest(Conn& conn, SeenRequest& out) {
        std::string data;
        char buf[4096];
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            // Checked before each read, so the head can pass this limit by at most one buffer.
            if (data.size() > 65536) return false;
            long n = conn.Read(buf, sizeof buf);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
        }
        std::string head = data.substr(0, headerEnd);
        // Body bytes may arrive in the same read as the headers and must be kept.
        std::string rest = data.substr(headerEnd + 4);
        size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        // "GET /a?b=1 HTTP/1.1" has s1 = 3 and s2 = 10, which gives the target "/a?b=1" and the
        // path "/a". A single space makes s1 equal s2, and the line is rejected.
        size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
        if (s1 == std::string::npos || s2 == s1) return false;
        out.method = requestLine.substr(0, s1);
        out.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
        out.version = requestLine.substr(s2 + 1);
        out.path = out.target.substr(0, out.target.find('?'));
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t end = head.find("\r\n", pos);
            if (end == std::string::npos) end = head.size();
            std::string line = head.substr(pos, end - pos);
            size_t colon = line.find(':');
            // Lines without a colon are skipped. Only leading spaces are trimmed from the value.
            if (colon != std::string::npos) {
                std::string value = line.substr(colon + 1);
                size_t start = value.find_first_not_of(' ');
                out.headers.emplace_back(line.substr(0, colon), start == std::string::npos ? "" : value.substr(start));
            }
            pos = end + 2;
        }
        // Without a Content-Length the body is recorded as empty.
        size_t length = 0;
        if (auto cl = out.Header("Content-Length")) length = std::stoul(*cl);
        while (rest.size() < length) {
            long n = conn.Read(buf, sizeof buf);
            if (n <= 0) return false;
            rest.append(buf, static_cast<size_t>(n));
        }
        out.body = rest.substr(0, length);
        return true;
    }

    // Records the request before looking for a route, so requests answered 404 count as hits too.
    // An exact route beats any prefix.
    ScriptedReply Pick(const SeenRequest& request) {
        std::function<ScriptedReply(const SeenRequest&)> handler;
        {
            std::lock_guard<std::mutex> lock(mutex);
            seen.push_back(request);
            auto it = routes.find(request.path);
            if (it == routes.end()) {
                // Longest prefix first: the map sorts a prefix before its extensions.
                for (auto p = prefixes.rbegin(); p != prefixes.rend() && !handler; ++p)
                    if (request.path.rfind(p->first, 0) == 0) handler = p->second;
                if (!handler) return ScriptedReply::Status(404, "no route");
            } else if (!it->second.handler) {
                Route& route = it->second;
                if (route.replies.empty()) return ScriptedReply::Status(404, "no replies");
                // With two replies, successive hits use indexes 0, 1, 1, 1 and so on.
                size_t index = std::min(route.next, route.replies.size() - 1);
                ++route.next;
                return route.replies[index];
            } else {
                handler = it->second.handler;
            }
        }
        // Runs on a copy after the lock is released, so a handler may call Requests or Script
        // without deadlock and a slow one does not block other connections. Handlers can therefore
        // run on several threads at once.
        return handler(request);
    }

    void Serve(int fd) {
        Conn conn{fd, nullptr, this};
        // Bounds each blocking receive to 5 seconds, including those made by the TLS handshake and
        // SSL_read.
        timeval tv{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        if (tls) {
            conn.ssl = SSL_new(tls);
            SSL_set_fd(conn.ssl, fd);
            // A client that refuses the certificate during the handshake ends here, so no request
            // is recorded for it.
            if (SSL_accept(conn.ssl) <= 0) {
                SSL_free(conn.ssl);
                close(fd);
                return;
            }
        }
        SeenRequest request;
        if (ReadRequest(conn, request)) {
            ScriptedReply reply = Pick(request);
            Answer(conn, request, reply);
        }
        if (conn.ssl) {
            SSL_shutdown(conn.ssl);
            SSL_free(conn.ssl);
        }
        close(fd);
    }

    void Answer(Conn& conn, const SeenRequest& request, const ScriptedReply& reply) {
        using Kind = ScriptedReply::Kind;
        if (reply.kind == Kind::Stall) {
            // Until the client gives up (closes) or the server stops.
            char probe[64];
            // A readable socket whose recv returns zero means the client closed. Extra bytes from
            // the client are discarded and the wait goes on.
            while (!stopping) {
                pollfd p{conn.fd, POLLIN, 0};
                if (poll(&p, 1, 20) > 0 && recv(conn.fd, probe, sizeof probe, MSG_DONTWAIT) <= 0) break;
            }
            return;
        }
        if (reply.kind == Kind::Reset) {
            // Linger with a zero timeout makes the later close in Serve send a reset instead of an
            // orderly end.
            linger hard{1, 0};
            setsockopt(conn.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            return;
        }
        // Slow uses the delay between body bytes, so it must not also wait here.
        if (reply.kind == Kind::Answer) Pause(reply.delay);
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
        // Cut announces the full size on purpose: "hello" cut after 2 promises 5 bytes and
        // delivers 2. For Unsized, the closing connection marks the end of the body.
        if (reply.kind != Kind::Unsized) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n";
        // Scripted headers are added after the built-in ones and do not replace them.
        for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
        head += "\r\n";
        if (!conn.Write(head) || request.method == "HEAD") return;
        if (reply.kind == Kind::Cut) {
            conn.Write(reply.body.substr(0, std::min(reply.cutAfter, reply.body.size())));
            return;
        }
        if (reply.kind == Kind::Slow) {
            for (char c : reply.body) {
                Pause(reply.delay);
                if (stopping || !conn.Write(std::string(1, c))) return;
            }
            return;
        }
        conn.Write(reply.body);
    }

    void AcceptLoop() {
        for (;;) {
            pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) continue;
            // Tested before accept, so a connection still pending at stop gets no worker.
            if (stopping) return;
            if (!(fds[0].revents & POLLIN)) continue;
            int fd = accept(listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            // Joining under this lock cannot deadlock: done is set after Serve returns, when the
            // worker no longer needs the mutex.
            std::lock_guard<std::mutex> lock(mutex);
            // Finished connections are joined as new ones come, so long runs stay small.
            for (auto& w : connections)
                if (w.done->load() && w.thread.joinable()) w.thread.join();
            // A joined thread is no longer joinable, which marks its entry for removal. Erasing a
            // joinable one would terminate the process.
            std::erase_if(connections, [](const Worker& w) { return !w.thread.joinable(); });
            auto done = std::make_shared<std::atomic<bool>>(false);
            connections.push_back({std::thread([this, fd, done] {
                                       Serve(fd);
                                       *done = true;
                                   }),
                                   done});
        }
    }
};

LoopbackHttpServer::LoopbackHttpServer(Transport transport) : m_impl(std::make_unique<Impl>()) {
    Impl& s = *m_impl;
    s.transport = transport;
    if (transport == Transport::SelfSignedTls) s.tls = MakeSelfSignedContext();
    s.listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(s.listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname below reads back the choice.
    addr.sin_port = 0;
    if (bind(s.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(s.listenFd, 256) != 0)
        throw std::runtime_error("loopback server cannot listen");
    socklen_t len = sizeof addr;
    getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    s.port = ntohs(addr.sin_port);
    s.wakeFd = eventfd(0, EFD_CLOEXEC);
    // Started last because the loop uses the descriptors and TLS context at once. The reference
    // stays valid because Impl lives on the heap.
    s.acceptor = std::thread([&s] { s.AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

void LoopbackHttpServer::Stop() {
    Impl& s = *m_impl;
    // Only the first call does the work, so the destructor may follow an explicit Stop.
    if (s.stopping.exchange(true)) return;
    uint64_t one = 1;
    (void)!write(s.wakeFd, &one, sizeof one);
    s.acceptor.join();
    std::vector<Impl::Worker> connections;
    {
        // The list is swapped out and joined without the lock, because a worker may still need the
        // mutex in Pick before it can finish.
        std::lock_guard<std::mutex> lock(s.mutex);
        connections.swap(s.connections);
    }
    for (auto& w : connections)
        if (w.thread.joinable()) w.thread.join();
    close(s.listenFd);
    close(s.wakeFd);
    if (s.tls) SSL_CTX_free(s.tls);
}

uint16_t LoopbackHttpServer::port() const { return m_impl->port; }

std::string LoopbackHttpServer::Base() const {
    return std::string(m_impl->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_impl->port);
}

// Replaces the whole route, including a handler and the hit counter, so a new script starts from
// its first reply. Requests already recorded stay.
void LoopbackHttpServer::Script(const std::string& path, std::vector<ScriptedReply> replies) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->routes[path] = Impl::Route{std::move(replies), nullptr, 0};
}

void LoopbackHttpServer::HandlePrefix(const std::string& prefix,
                                      std::function<ScriptedReply(const SeenRequest&)> handler) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // An empty prefix matches every path and so acts as the fallback.
    m_impl->prefixes[prefix] = std::move(handler);
}

void LoopbackHttpServer::Handle(const std::string& path, std::function<ScriptedReply(const SeenRequest&)> handler) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->routes[path] = Impl::Route{{}, std::move(handler), 0};
}

// Returns copies; an empty path selects all requests. Since a request is recorded before its reply
// is sent, a client that has its answer will find it here.
std::vector<SeenRequest> LoopbackHttpServer::Requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    std::vector<SeenRequest> out;
    for (const auto& r : m_impl->seen)
        if (path.empty() || r.path == path) out.push_back(r);
    return out;
}

size_t LoopbackHttpServer::Hits(const std::string& path) const { return Requests(path).size(); }

RefusingPort::RefusingPort() {
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address leaves the port at 0, so the system picks a free one. Leaving out listen
    // is what makes connections fail.
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("cannot bind a port");
    socklen_t len = sizeof addr;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
}

RefusingPort::~RefusingPort() { close(m_fd); }

}  // namespace testing_support
