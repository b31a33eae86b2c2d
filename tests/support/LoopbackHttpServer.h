#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A request as the fake server read it.
struct SeenRequest {
    std::string method;
    std::string target;  // path and query, as sent
    std::string path;    // without the query
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order received
    std::string body;
    std::optional<std::string> Header(const std::string& name) const;
};

// What one hit of a route gets.
struct ScriptedReply {
    enum class Kind {
        Answer,  // status, headers and body, after `delay`
        Stall,   // reads the request and never answers (the client times out)
        Reset,   // reads the request and resets the connection
        Slow,    // answers the headers, then the body one byte per `delay`
        Cut,     // answers the headers of the whole body, sends `cutAfter` bytes of it and closes
        Unsized, // answers without a Content-Length: the body, then the connection closes
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};
    size_t cutAfter = 0;

    static ScriptedReply Ok(std::string body, std::vector<std::pair<std::string, std::string>> headers = {});
    static ScriptedReply Status(int status, std::string body = {});
    static ScriptedReply Stall();
    static ScriptedReply Reset();
    static ScriptedReply Slow(std::string body, std::chrono::milliseconds perByte);
    static ScriptedReply Cut(std::string body, size_t cutAfter);
    static ScriptedReply Unsized(std::string body);
};

// A small HTTP/1.1 server on 127.0.0.1 and a port the system picks, one thread per connection,
// answering from per-path scripts. With SelfSignedTls it speaks TLS with a certificate that no
// client trusts. Stops (and joins every thread) when destroyed.
class LoopbackHttpServer {
public:
    enum class Transport { Plain, SelfSignedTls };
    explicit LoopbackHttpServer(Transport transport = Transport::Plain);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;

    uint16_t port() const;
    // "http://127.0.0.1:<port>" (or https).
    std::string Base() const;
    std::string Url(const std::string& pathAndQuery) const { return Base() + pathAndQuery; }

    // Hits of path (query ignored) take the replies in turn; the last one repeats.
    // Paths without a script answer 404.
    void Script(const std::string& path, std::vector<ScriptedReply> replies);
    void Handle(const std::string& path, std::function<ScriptedReply(const SeenRequest&)> handler);
    // Paths under prefix that have no route of their own (the longest prefix wins).
    void HandlePrefix(const std::string& prefix, std::function<ScriptedReply(const SeenRequest&)> handler);

    std::vector<SeenRequest> Requests(const std::string& path = {}) const;
    size_t Hits(const std::string& path) const;

    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A loopback TCP port that is bound but never listens: connections to it are refused, and no
// other test can take it while this object lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    uint16_t port() const { return m_port; }
    std::string Url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + pathAndQuery;
    }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

}  // namespace testing_support
