#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"

namespace testing_support {

// The cloud save's remote side on one loopback server: the key service ("/cos/tmpkey", also under
// "/hk" and "/pelmix"), the maker's time endpoint ("/time_json.php"), the store's timestamp
// ("/play/log/timestamp") and the object store ("/store/<bucket>/<key>").
//
// The key service decrypts the credential, checks the word and the time window, and issues
// temporary keys scoped to the credential's one object key and action (a wider scope is refused
// with err_code 6). The object store checks each
// request's signature with its own code, the key time, the security token and the scope, keeps
// objects in a folder, and answers the XML errors "NoSuchKey", "AccessDenied" and
// "SignatureDoesNotMatch". Faults can be queued for the next store requests.
class LoopbackCosCloud {
public:
    // WrongScope issues keys for another object than the credential's.
    enum class KeyMode { Issue, Refuse, Fail500, WrongScope };
    struct Issued {
        std::string action;
        std::string scope;  // the one object key the keys open
        std::string secretId;
        std::string secretKey;
        std::string token;
        int64_t expire = 0;
    };
    struct StoreRequest {
        std::string method;
        std::string bucket;
        std::string key;
        std::string secretId;  // of the verified signature; empty when refused
        int status = 0;
        std::string errorCode;
    };

    LoopbackCosCloud(std::string word, std::string key, std::string storeDir);

    LoopbackHttpServer& server() { return m_server; }
    std::string Base() const { return m_server.Base(); }
    std::string StoreUrlTemplate() const { return m_server.Base() + "/store/{bucket}"; }

    void SetNow(int64_t now);
    int64_t now() const;
    void SetKeyMode(KeyMode mode);
    // The next store requests get these replies in place of their own, in turn.
    void QueueStoreFaults(std::vector<ScriptedReply> faults);

    void SeedObject(const std::string& bucket, const std::string& key, const std::string& bytes);
    std::optional<std::string> Object(const std::string& bucket, const std::string& key) const;

    std::vector<Issued> issued() const;
    std::vector<StoreRequest> storeRequests() const;
    size_t keyRequests() const;

    // The credential's plain text, or none when it does not decrypt under the key.
    std::optional<std::string> Decrypt(const std::string& credential) const;

private:
    ScriptedReply KeyService(const SeenRequest& request);
    ScriptedReply Store(const SeenRequest& request);
    std::string ObjectPath(const std::string& bucket, const std::string& key) const;

    std::string m_word, m_key, m_dir;
    mutable std::mutex m_mutex;
    int64_t m_now = 1700000000;
    KeyMode m_mode = KeyMode::Issue;
    std::deque<ScriptedReply> m_faults;
    std::vector<Issued> m_issued;
    std::vector<StoreRequest> m_store;
    size_t m_keyRequests = 0;
    LoopbackHttpServer m_server;
};

}  // namespace testing_support
