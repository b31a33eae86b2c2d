#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/PerRun.h"
#include "foundation/core/HttpClient.h"

namespace Kestrel::Authentication {

// What a check or a query answers.
struct ResponseData {
    int32_t errcode = -1;
    int32_t status = -1;  // 0 verified, 1 pending, 2 failed
    std::string pi;       // identity token when verified
    std::string errmsg;   // the whole reply, or the error text
};

// Client of the national real-name service through the maker's gateway. Every request carries
// signed headers and an AES-128-GCM body. The sign is SHA-256(secret | pairs | body), a secret-prefix
// hash the peer requires; do not reuse the pattern.
class Authentication {
public:
    using CallAction = std::function<void(const ResponseData&)>;
    using Entries = std::vector<std::pair<std::string, std::string>>;

    // Codes of our own (the service's are 0 and above).
    static constexpr int32_t kHttpError = -1;
    static constexpr int32_t kInputError = -2;
    static constexpr int32_t kNoConfig = -3;
    // Replies of the gateway (and its settings download) are small JSON objects.
    static constexpr uint64_t kMaxReplyBytes = 8 * 1024;

    static void GetIdCard(const std::string& name, const std::string& cardID, const std::string& ai,
                          CallAction callAction, const std::string& testCode);
    static void QueryIdCard(const std::string& ai, CallAction callAction, const std::string& testCode);
    // bt: 1 start of play, 0 end. The reply is only logged.
    static void Loginout(const std::string& ai, const std::string& pi, int bt, const std::string& testCode);

    // Loads the credentials for a request; false without a usable configuration.
    static bool InitConfig();

    // Steps of a request, public for the harnesses and tests.
    static Kestrel::Core::HttpClient::Headers makeHeader(const std::string& timestamps, const std::string& signature);
    static std::string GetArgs(const std::string& name, const std::string& cardID, const std::string& ai);
    static Entries GetArgs2(const std::string& ai, const std::string& timestamps);
    static std::string GetArgs3(const std::string& ai, const std::string& pi, int bt);
    // {"data":"<Base64(nonce | cipher text | tag)>"}; throws std::invalid_argument on a bad key.
    static std::string BodyEncrypt(const std::string& plainJson);
    // Lower-hex SHA-256 of secretKey, each name and value, and the body.
    static std::string sign(const Entries& entries, const std::string& body);
    static std::string SHA256(std::string_view text);
    static ResponseData GetResult(const std::string& text);
    // The device clock's UTC seconds, rounded.
    static int64_t GetTimeStamp();
    // The trusted seconds followed by "123".
    static std::string Timestamps();
    static void Logs(std::string_view message);

    // Personal data and tokens in log lines: the first keep code points, then "*" for each other.
    static std::string Mask(std::string_view text, size_t keep = 4);
    // A reply for a log line, with every identity field masked.
    static std::string RedactReply(const std::string& text);
    // A player id fit for an address: [0-9A-Za-z]{1,32}.
    static bool IsValidAi(std::string_view ai);
    // 32 lower-case hex digits.
    static bool IsHexKey(std::string_view text);

    // The paths, on their endpoints.
    static constexpr const char* kCheckPath = "/idcard/authentication/check";
    static constexpr const char* kQueryPath = "/idcard/authentication/query";
    static constexpr const char* kReportPath = "/behavior/collection/loginout";

    // Per run, empty at the start of each.
    static inline engine::PerRun<std::string> appID;
    static inline engine::PerRun<std::string> secretKey;
    static inline engine::PerRun<std::string> bizId;
    static inline engine::PerRun<bool> isTest{false};

    static void ResetForTests();
};

}  // namespace Kestrel::Authentication
