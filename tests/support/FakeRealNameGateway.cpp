/*
 * Plays the peer of a real-name client in tests: it judges each request it serves, records the
 * findings and sends back a scripted answer. Handlers registered through Route lead into Serve,
 * which rebuilds the signature, decrypts the body with DecryptBody and then picks an answer from
 * the scripts. Scripts, hit counts, the pi and the record of requests are shared between the
 * serving side and the test, so they are touched under m_mutex. FakeMakerServices is independent
 * of this and only builds JSON texts for its own loopback server.
 */
#include "tests/support/FakeRealNameGateway.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace testing_support {

namespace {

// Turns pairs of hex digits of either case into bytes, so "1f" gives 1 * 16 + 15 = 31. After a bad
// digit, out still holds the bytes decoded so far, so callers must go by the return value. An
// empty text succeeds with no bytes, which leaves the length check to the caller.
bool HexToBytes(const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

bool Base64Decode(const std::string& text, std::string& out) {
    if (text.empty() || text.size() % 4) return false;
    std::string buffer(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(buffer.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock counts the padding as decoded zero bytes, so the '=' signs have to be taken
    // off by hand. "QQ==" decodes to n = 3 with pad = 2, which leaves the single byte 'A'.
    size_t pad = 0;
    if (text.back() == '=') ++pad;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
    buffer.resize(static_cast<size_t>(n) - pad);
    out = std::move(buffer);
    return true;
}

// With a start position of 0, rfind tries only the front of the string and does not search the
// rest.
bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

}  // namespace

// Gives lower-case hex. Serve compares the sign with this text exactly, so a sign sent in upper
// case counts as wrong.
std::string FakeRealNameGateway::Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    // Two hex digits and the terminating zero that snprintf writes.
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// Unpacks nonce (12 bytes), ciphertext and tag (16 bytes) from one Base64 text. With 40 packed
// bytes the ciphertext is 12 long and the tag starts at offset 24. On any failure plain keeps its
// former value.
bool FakeRealNameGateway::DecryptBody(const std::string& base64, const std::string& hexKey, std::string& plain) {
    std::string key, packed;
    if (!HexToBytes(hexKey, key) || key.size() != 16) return false;
    // Exactly 28 bytes is still valid and means an empty plaintext. Anything shorter would make
    // the subtraction for cipherLength wrap around.
    if (!Base64Decode(base64, packed) || packed.size() < 12 + 16) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(packed.data());
    size_t cipherLength = packed.size() - 12 - 16;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The cipher is chosen first and the nonce length set next, because the key and nonce can only
    // be loaded once both are known. The steps are chained through ok instead of returning early,
    // so the context is freed on every path.
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), bytes) == 1;
    std::string out(cipherLength, '\0');
    int len = 0, tail = 0;
    ok = ok && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len, bytes + 12,
                                 static_cast<int>(cipherLength)) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16,
                                   const_cast<unsigned char*>(bytes + 12 + cipherLength)) == 1;
    // The tag is compared here, so the bytes that DecryptUpdate wrote count as genuine only after
    // this call succeeds. That is why plain is assigned below and not earlier.
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + len, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return false;
    out.resize(static_cast<size_t>(len + tail));
    plain = std::move(out);
    return true;
}

FakeRealNameGateway::FakeRealNameGateway(std::string secretKey, std::string appId, std::string bizId)
    : m_secretKey(std::move(secretKey)), m_appId(std::move(appId)), m_bizId(std::move(bizId)) {
    Route(kCheck, true);
    Route(kQuery, false);
    Route(kReport, true);
}

void FakeRealNameGateway::Route(const std::string& path, bool hasBody) {
    // The handler keeps a plain this. The mutex member rules out copying or moving the object, so
    // the pointer stays right for as long as the object lives.
    m_server.Handle(path, [this, hasBody](const SeenRequest& request) { return Serve(request, hasBody); });
}

void FakeRealNameGateway::AddTestCode(const std::string& code) {
    Route("/test/authentication/check/" + code, true);
    Route("/test/authentication/query/" + code, false);
    Route("/test/collection/loginout/" + code, true);
}

// Replaces the path's former script but does not reset its hit count. If a path was already asked
// twice, a new script of two answers starts at its last one.
void FakeRealNameGateway::Script(const std::string& path, std::vector<Answer> answers) {
    std::lock_guard lock(m_mutex);
    m_scripts[path] = std::move(answers);
}

std::vector<FakeRealNameGateway::Received> FakeRealNameGateway::Requests(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    std::vector<Received> out;
    for (const auto& r : m_received)
        if (path.empty() || r.path == path) out.push_back(r);
    return out;
}

// Takes m_mutex itself to read the pi, so it must not be called with that mutex held. Error500 and
// Stall have no text here and give an empty string, since Serve answers them without this method.
std::string FakeRealNameGateway::ReplyText(Answer answer) const {
    std::string pi;
    {
        std::lock_guard lock(m_mutex);
        pi = m_pi;
    }
    switch (answer) {
        case Answer::Verified:
            return R"({"errcode":0,"errmsg":"OK","data":{"result":{"status":0,"pi":")" + pi + R"("}}})";
        case Answer::Pending: return R"({"errcode":0,"errmsg":"OK","data":{"result":{"status":1,"pi":""}}})";
        case Answer::Failed: return R"({"errcode":0,"errmsg":"OK","data":{"result":{"status":2,"pi":""}}})";
        case Answer::Refused: return R"({"errcode":1001,"errmsg":"SYS ERROR"})";
        case Answer::Malformed: return "<html>gateway busy";
        default: return "";
    }
}

ScriptedReply FakeRealNameGateway::Serve(const SeenRequest& request, bool hasBody) {
    Received r;
    r.method = request.method;
    r.target = request.target;
    r.path = request.path;
    for (const auto& [name, value] : request.headers) r.headerNames.push_back(name);

    // Our five headers, in this order, among whatever the transfer adds (Host, Content-Length).
    const std::vector<std::string> wanted = {"Content-Type", "appId", "bizId", "timestamps", "sign"};
    std::vector<std::string> ours;
    // Accept is collected too although it is not wanted, so a request that sends it fails the
    // comparison and is reported under "header order".
    for (const auto& name : r.headerNames)
        if (name == "Content-Type" || name == "appId" || name == "bizId" || name == "timestamps" || name == "sign" ||
            name == "Accept")
            ours.push_back(name);
    if (ours != wanted) r.problems.push_back("header order");
    if (request.Header("Content-Type").value_or("") != "application/json;charset=utf-8")
        r.problems.push_back("content type");
    if (request.Header("appId").value_or("") != m_appId) r.problems.push_back("appId");
    if (request.Header("bizId").value_or("") != m_bizId) r.problems.push_back("bizId");
    std::string timestamps = request.Header("timestamps").value_or("");
    r.timestamps = timestamps;
    bool digits = !timestamps.empty();
    for (char c : timestamps) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    // Thirteen digits ending in "123" are required, as in "1700000000123": ten digits of seconds
    // and a fixed millisecond part.
    if (!digits || timestamps.size() != 13 || timestamps.substr(10) != "123") r.problems.push_back("timestamps");
    if (request.method != (hasBody ? "POST" : "GET")) r.problems.push_back("method");

    // The signed text is the secret, then name and value pairs without separators, then the raw
    // body if there is one. It uses the appId and bizId as received, so a wrong appId that was
    // signed consistently is reported once and not as a bad sign as well.
    std::string input = m_secretKey;
    if (!hasBody) {
        size_t at = request.target.find("?ai=");
        if (at == std::string::npos) r.problems.push_back("no ai");
        else r.ai = request.target.substr(at + 4);
        input += "ai" + r.ai;
    }
    input += "appId" + request.Header("appId").value_or("") + "bizId" + request.Header("bizId").value_or("") +
             "timestamps" + timestamps;
    if (hasBody) {
        input += request.body;
        // With exceptions switched off, broken JSON yields a discarded value. That is not an
        // object, so it ends up as "body form".
        nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        // The secret serves twice: its hex text goes into the sign as it stands, while DecryptBody
        // decodes it into the 16 key bytes.
        if (!body.is_object() || body.size() != 1 || !body.contains("data") || !body["data"].is_string())
            r.problems.push_back("body form");
        else if (!DecryptBody(body["data"].get<std::string>(), m_secretKey, r.plaintext))
            r.problems.push_back("decrypt");
        else if (!nlohmann::json::accept(r.plaintext))
            r.problems.push_back("plaintext");
    } else if (!request.body.empty()) {
        r.problems.push_back("query body");
    }
    if (request.Header("sign").value_or("") != Sha256Hex(input)) r.problems.push_back("sign");

    bool refused = !r.problems.empty();
    Answer answer = Answer::Verified;
    {
        std::lock_guard lock(m_mutex);
        std::string route = request.path;
        for (const char* base : {"/test/authentication/check/", "/test/authentication/query/", "/test/collection/loginout/"})
            if (StartsWith(route, base)) route = base;
        // A script for the full path wins over one for the base, which is looked up with its
        // trailing slash, as in "/test/authentication/check/". Hits are counted by full path, so
        // two codes sharing a base script each run through it from the start.
        auto script = m_scripts.find(request.path);
        if (script == m_scripts.end()) script = m_scripts.find(route);
        size_t hit = m_hits[request.path]++;
        // The last answer repeats: {Pending, Verified} gives Pending on hit 0 and Verified on hits
        // 1, 2 and later.
        if (script != m_scripts.end() && !script->second.empty())
            answer = script->second[std::min(hit, script->second.size() - 1)];
        m_received.push_back(r);
    }
    // A refused request gets this reply whatever the script says, yet it has already counted as a
    // hit and so used up one scripted answer. The lock was released above because ReplyText takes
    // it again.
    if (refused) return ScriptedReply::Ok(R"({"errcode":1002,"errmsg":"sign or body refused"})");
    switch (answer) {
        case Answer::Error500: return ScriptedReply::Status(500, "busy");
        case Answer::Stall: return ScriptedReply::Stall();
        default: return ScriptedReply::Ok(ReplyText(answer));
    }
}

std::string FakeMakerServices::CalendarText(const std::vector<std::string>& holidays,
                                            const std::vector<std::string>& notRestDays) {
    return nlohmann::json{{"holiday", holidays}, {"notrestday", notRestDays}}.dump();
}

void FakeMakerServices::ServeCalendar(const std::vector<std::string>& holidays,
                                      const std::vector<std::string>& notRestDays) {
    server.Script(kCalendar, {ScriptedReply::Ok(CalendarText(holidays, notRestDays))});
}

std::string FakeMakerServices::SettingsText(const std::string& name, const std::string& appId, const std::string& key,
                                            const std::string& bizId) {
    // The ordered variant keeps the keys as inserted, where plain nlohmann::json would sort them
    // by name.
    nlohmann::ordered_json item;
    item["name"] = name;
    item["appID"] = appId;
    item["secretKey"] = key;
    item["bizId"] = bizId;
    nlohmann::ordered_json root;
    root["data"] = nlohmann::ordered_json::array({item});
    return root.dump();
}

}  // namespace testing_support
