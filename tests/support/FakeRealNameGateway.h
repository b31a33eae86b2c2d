#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"

namespace testing_support {

// A loopback fake of the maker's real-name gateway. Every request is checked as the peer would:
// the header names and their order, the "timestamps" form, the sign (SHA-256 over the secret, the
// signed pairs and the body), and the body, which it decrypts with OpenSSL (AES-128-GCM, nonce
// first, tag last). What it found wrong is recorded per request; the answers are scripted.
class FakeRealNameGateway {
public:
    enum class Answer {
        Verified,   // errcode 0, status 0, pi
        Pending,    // errcode 0, status 1
        Failed,     // errcode 0, status 2
        Refused,    // errcode 1001, no result
        Error500,   // HTTP 500
        Stall,      // never answers
        Malformed,  // 200 with a body that is not JSON
    };

    struct Received {
        std::string method;
        std::string target;                // path and query as sent
        std::string path;
        std::vector<std::string> headerNames;  // every header, in the order received
        std::string timestamps;            // the "timestamps" header
        std::string plaintext;             // the decrypted body (empty for the query)
        std::string ai;                    // the query's ai
        std::vector<std::string> problems;  // what the peer would refuse
    };

    FakeRealNameGateway(std::string secretKey, std::string appId, std::string bizId);

    std::string Base() const { return m_server.Base(); }
    // The answers of a path in turn, the last one repeating (default: Verified).
    void Script(const std::string& path, std::vector<Answer> answers);
    // Test paths carry a code: "/test/authentication/check/<code>" and the like.
    void AddTestCode(const std::string& code);
    void SetPi(std::string pi) { std::lock_guard lock(m_mutex); m_pi = std::move(pi); }

    std::vector<Received> Requests(const std::string& path = {}) const;
    size_t Hits(const std::string& path) const { return Requests(path).size(); }

    // The reply texts it sends, for assertions.
    std::string ReplyText(Answer answer) const;

    static constexpr const char* kCheck = "/idcard/authentication/check";
    static constexpr const char* kQuery = "/idcard/authentication/query";
    static constexpr const char* kReport = "/behavior/collection/loginout";

    // OpenSSL helpers of the peer, independent of the game's own crypto code.
    static std::string Sha256Hex(const std::string& text);
    // None-like empty result with ok false on any failure.
    static bool DecryptBody(const std::string& base64, const std::string& hexKey, std::string& plain);

private:
    void Route(const std::string& path, bool hasBody);
    ScriptedReply Serve(const SeenRequest& request, bool hasBody);

    std::string m_secretKey, m_appId, m_bizId;
    mutable std::mutex m_mutex;
    std::string m_pi = "1fffbjzos82bs9cnyj1dna7d6d29zg4esnh99u";
    std::map<std::string, std::vector<Answer>> m_scripts;
    std::map<std::string, size_t> m_hits;
    std::vector<Received> m_received;
    LoopbackHttpServer m_server;
};

// A loopback fake of the maker's settings endpoint: the real-name settings download and the
// holiday calendar, each with scripted replies.
class FakeMakerServices {
public:
    static constexpr const char* kSettings = "/api/get_authentication_setting.php";
    static constexpr const char* kCalendar = "/api/getHolidayDate.php";

    std::string Base() const { return server.Base(); }
    // {"holiday":[...],"notrestday":[...]} answered to every calendar request.
    void ServeCalendar(const std::vector<std::string>& holidays, const std::vector<std::string>& notRestDays);
    static std::string CalendarText(const std::vector<std::string>& holidays, const std::vector<std::string>& notRestDays);
    // {"data":[{"name":..,"appID":..,"secretKey":..,"bizId":..}]}
    static std::string SettingsText(const std::string& name, const std::string& appId, const std::string& key,
                                    const std::string& bizId);

    LoopbackHttpServer server;
};

}  // namespace testing_support
