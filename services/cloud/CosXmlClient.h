#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "foundation/core/HttpClient.h"

// Temporary keys of one operation. Secrets: never logged.
struct CosCredential {
    std::string secretId;
    std::string secretKey;
    std::string token;
    int64_t startTime = 0;
    int64_t expireTime = 0;
};

// How one storage request ended: success (with any final status), a client error (no answer:
// code -1) or a server error (an HTTP status of 400 or more, with the XML error's code and message).
struct CosXmlResult {
    enum class Kind { Success, ClientError, ServerError };
    Kind kind = Kind::ClientError;
    int httpStatus = 0;
    std::string httpMessage;
    int clientCode = -1;
    std::string errorCode;  // the XML <Code>, e.g. "NoSuchKey"
    std::string message;
    std::string description;
    bool IsOk() const { return kind == Kind::Success && httpStatus >= 200 && httpStatus <= 299; }
};

// One object of the store. `loggedKey` is the key as log lines may show it (the player's id
// masked); empty shows the key itself.
struct CosObject {
    std::string bucket;
    std::string key;
    std::string loggedKey;
};

// Our object-store client: GET, HEAD and PUT of one object over the project's HTTP client, each
// request signed with the credential it is given (so two operations in flight never share keys).
// Nothing it logs carries a key, a token or the Authorization header.
class CosXmlClient {
public:
    struct Config {
        std::string region;
        bool isHttps = true;
        bool debugLog = false;  // kept off: a request log could show the credential
    };
    using Done = std::function<void(const CosXmlResult&)>;
    // The object's bytes moved so far and their total, at each frame they change: the reply body
    // of a GET (of a 2xx reply only), the request body of a PUT.
    using Progress = std::function<void(uint64_t complete, uint64_t total)>;

    explicit CosXmlClient(Config config) : m_config(std::move(config)) {}
    const Config& config() const { return m_config; }

    // Writes the body to <dir>/<fileName> through a temporary file, renamed only on a 2xx reply.
    void GetObject(const CosObject& object, const CosCredential& credential, const std::string& dir,
                   const std::string& fileName, Done done, Progress progress = nullptr) const;
    void HeadObject(const CosObject& object, const CosCredential& credential, Done done) const;
    void PutObject(const CosObject& object, const CosCredential& credential, std::string bytes, Done done,
                   Progress progress = nullptr) const;

    // Each segment percent-encoded, "/" kept.
    static std::string EncodeKey(const std::string& key);

private:
    struct Prepared {
        std::string url;
        std::string loggedUrl;
        Kestrel::Core::HttpClient::Headers headers;
    };
    bool Prepare(const std::string& method, const CosObject& object, const CosCredential& credential,
                 const std::string* body, Prepared& out, std::string& error) const;

    Config m_config;
};
