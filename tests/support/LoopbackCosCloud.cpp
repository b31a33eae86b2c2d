/*
 * Stands in for a cloud save's remote side: it hands out temporary keys and then holds each store
 * request to them. KeyService decrypts a credential and appends the resulting key to m_issued;
 * Store looks the key up there, recomputes the signature and only then reads or writes a file
 * under m_dir. Both work against the settable clock m_now, so tests can let a key expire without
 * waiting. The handlers and the test's accessors share the clock, mode, faults and logs under
 * m_mutex, while the object files are reached by Object and SeedObject without it.
 */
#include "tests/support/LoopbackCosCloud.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

// The fake's own signature code, written apart from the client's so a shared mistake shows.
std::string ToHex(const unsigned char* p, size_t n) {
    std::ostringstream out;
    out << std::hex;
    // Each half of the byte is printed as its own digit, so a leading zero is kept: 10 becomes
    // "0a".
    for (size_t i = 0; i < n; ++i) out << static_cast<int>(p[i] >> 4) << static_cast<int>(p[i] & 15);
    return out.str();
}

// Returns the digest as 40 hex characters and not as raw bytes. Store relies on this when it uses
// the result as the key of a second HMAC.
std::string HmacHex(const std::string& key, const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), md, &len);
    return ToHex(md, len);
}

std::string ShaHex(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), md, &len, EVP_sha1(), nullptr);
    return ToHex(md, len);
}

// Escapes everything outside letters, digits and "-_.~", with upper-case hex digits. It serves
// both the signed header values and the file names, so a change here affects signatures as well as
// where objects lie on disk.
std::string Escape(const std::string& value) {
    std::string out;
    char buf[4];
    // The unsigned type matters: a negative char would be widened and print more than two hex
    // digits, which buf has no room for.
    for (unsigned char c : value) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                    c == '.' || c == '~';
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else {
            snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is copied as it stands, so stoi is only given
        // valid digits.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string LowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) parts.push_back(part);
    // getline does not report an empty last part, so it is added here: "1;2;" gives three parts
    // and not two. An empty text gives no parts at all.
    if (!text.empty() && text.back() == sep) parts.emplace_back();
    return parts;
}

ScriptedReply XmlError(int status, const std::string& code, const std::string& message) {
    return ScriptedReply::Status(status, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Error><Code>" + code +
                                             "</Code><Message>" + message + "</Message><RequestId>fake</RequestId></Error>");
}

}  // namespace

LoopbackCosCloud::LoopbackCosCloud(std::string word, std::string key, std::string storeDir)
    : m_word(std::move(word)), m_key(std::move(key)), m_dir(std::move(storeDir)) {
    for (const char* path : {"/cos/tmpkey", "/hk/cos/tmpkey", "/pelmix/cos/tmpkey"})
        m_server.Handle(path, [this](const SeenRequest& r) { return KeyService(r); });
    m_server.Handle("/time_json.php", [this](const SeenRequest&) {
        return ScriptedReply::Ok("{\"time\":\"" + std::to_string(now()) + "\"}");
    });
    // Appends fixed milliseconds to the clock's seconds, so 1700000000 is sent as "1700000000123".
    m_server.Handle("/play/log/timestamp", [this](const SeenRequest&) { return ScriptedReply::Ok(std::to_string(now()) + "123"); });
    m_server.HandlePrefix("/store/", [this](const SeenRequest& r) { return Store(r); });
}

void LoopbackCosCloud::SetNow(int64_t now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now = now;
}

// Locks m_mutex, which is not recursive, so KeyService and Store read m_now directly while they
// hold it.
int64_t LoopbackCosCloud::now() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

void LoopbackCosCloud::SetKeyMode(KeyMode mode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = mode;
}

// Faults are added behind those still waiting. Store takes one per request, from the front.
void LoopbackCosCloud::QueueStoreFaults(std::vector<ScriptedReply> faults) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& f : faults) m_faults.push_back(std::move(f));
}

std::string LoopbackCosCloud::ObjectPath(const std::string& bucket, const std::string& key) const {
    // Escaping the key turns its slashes into "%2F", so "a/b.zip" is the single file "a%2Fb.zip"
    // directly in the bucket's folder.
    return (fs::path(m_dir) / bucket / Escape(key)).string();
}

void LoopbackCosCloud::SeedObject(const std::string& bucket, const std::string& key, const std::string& bytes) {
    fs::create_directories(fs::path(m_dir) / bucket);
    // The stream is a temporary and closes at the end of this statement, so the object is complete
    // when the method returns.
    std::ofstream(ObjectPath(bucket, key), std::ios::binary) << bytes;
}

std::optional<std::string> LoopbackCosCloud::Object(const std::string& bucket, const std::string& key) const {
    std::ifstream in(ObjectPath(bucket, key), std::ios::binary);
    // An object that does not exist gives none, while an empty object gives an empty string.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<LoopbackCosCloud::Issued> LoopbackCosCloud::issued() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_issued;
}

std::vector<LoopbackCosCloud::StoreRequest> LoopbackCosCloud::storeRequests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_store;
}

size_t LoopbackCosCloud::keyRequests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_keyRequests;
}

// Needs no lock, as it reads only m_key, which is set at construction; KeyService can therefore
// call it while holding m_mutex. The key is used as 16 raw bytes, not as hex.
std::optional<std::string> LoopbackCosCloud::Decrypt(const std::string& credential) const {
    if (m_key.size() != 16) return std::nullopt;
    std::string raw(credential.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(raw.data()),
                            reinterpret_cast<const unsigned char*>(credential.data()), static_cast<int>(credential.size()));
    if (n < 0 || credential.size() % 4 != 0) return std::nullopt;
    // The decoded length includes the padding bytes. Left in place, they would break the whole
    // 16-byte blocks that ECB decryption expects.
    size_t pad = 0;
    if (!credential.empty() && credential.back() == '=') ++pad;
    if (credential.size() > 1 && credential[credential.size() - 2] == '=') ++pad;
    raw.resize(static_cast<size_t>(n) - pad);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // DecryptUpdate may need up to one block more room than its input, hence the extra 16 bytes.
    std::string plain(raw.size() + 16, '\0');
    int len = 0, fin = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(m_key.data()),
                           nullptr) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &len, reinterpret_cast<const unsigned char*>(raw.data()),
                          static_cast<int>(raw.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + len, &fin) != 1)
        return std::nullopt;
    // DecryptFinal has checked and removed the block padding, so len + fin is the true length of
    // the text. A wrong key usually fails at that padding, and the word check in KeyService
    // catches what gets through.
    plain.resize(static_cast<size_t>(len + fin));
    return plain;
}

ScriptedReply LoopbackCosCloud::KeyService(const SeenRequest& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted before any check, so keyRequests includes refused and failed calls.
    ++m_keyRequests;
    if (m_mode == KeyMode::Fail500) return ScriptedReply::Status(500, "down");
    if (request.method != "POST" || request.Header("Content-Type").value_or("") != "application/json")
        return ScriptedReply::Status(400, "bad request");
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    // On a non-const object, operator[] adds a missing member as null, which then fails is_string.
    // The is_object test has to come first because a string index on an array or a number throws.
    if (!body.is_object() || !body["action"].is_string() || !body["credential"].is_string())
        return ScriptedReply::Status(400, "bad body");
    std::string action = body["action"];
    if (action != "get" && action != "put") return ScriptedReply::Ok(R"({"err_code":2})");
    auto plain = Decrypt(body["credential"].get<std::string>());
    if (!plain) return ScriptedReply::Ok(R"({"err_code":3})");
    // word:time:path (the path itself may hold no ':').
    size_t first = plain->find(':');
    // Without a first ':' the second position becomes npos too, so one test below covers both.
    size_t second = first == std::string::npos ? first : plain->find(':', first + 1);
    if (second == std::string::npos || plain->substr(0, first) != m_word) return ScriptedReply::Ok(R"({"err_code":4})");
    std::string timeText = plain->substr(first + 1, second - first - 1);
    // Only digits pass, since stoll would also accept a sign or leading spaces.
    if (timeText.empty() || timeText.find_first_not_of("0123456789") != std::string::npos)
        return ScriptedReply::Ok(R"({"err_code":4})");
    int64_t time = std::stoll(timeText);
    // Both ends are allowed: at a clock of 1700000000, times from 1699999700 to 1700000300 pass.
    if (time < m_now - 300 || time > m_now + 300) return ScriptedReply::Ok(R"({"err_code":5})");
    // Refuse comes after the credential checks, so err_code 1 also shows that the word and the
    // time were right.
    if (m_mode == KeyMode::Refuse) return ScriptedReply::Ok(R"({"err_code":1})");

    // Keys open one object: a scope that names a folder (or every object under a prefix) is refused.
    std::string scope = plain->substr(second + 1);
    size_t lastSlash = scope.rfind('/');
    std::string leaf = lastSlash == std::string::npos ? scope : scope.substr(lastSlash + 1);
    size_t dot = leaf.rfind('.');
    // The last path part must look like a file name with an extension. "saves/a.zip" passes, while
    // "saves/", "saves/.zip" and "saves/a." are refused.
    if (scope.find('*') != std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 == leaf.size())
        return ScriptedReply::Ok(R"({"err_code":6})");

    Issued issue;
    // Numbering by the keys issued so far makes each secretId distinct, which Store's lookup
    // depends on.
    size_t n = m_issued.size() + 1;
    issue.action = action;
    // The reply does not carry the scope, so under WrongScope the keys look normal and fail only
    // when Store compares the scope.
    issue.scope = m_mode == KeyMode::WrongScope ? "someone/else.zip" : scope;
    issue.secretId = "AKIDfake" + std::to_string(n);
    issue.secretKey = "secret-" + std::to_string(n) + "-" + ShaHex(std::to_string(n)).substr(0, 12);
    issue.token = "token-" + std::to_string(n) + "-" + ShaHex("t" + std::to_string(n)).substr(0, 16);
    // Fixed at issue time: a key issued at 1700000000 is good up to and including 1700001800, and
    // SetNow with a later time makes Store refuse it.
    issue.expire = m_now + 1800;
    m_issued.push_back(issue);
    nlohmann::ordered_json reply = {{"secretid", issue.secretId}, {"secretkey", issue.secretKey},
                                    {"token", issue.token},       {"expire_time", issue.expire},
                                    {"err_code", 0}};
    return ScriptedReply::Ok(reply.dump());
}

ScriptedReply LoopbackCosCloud::Store(const SeenRequest& request) {
    StoreRequest seen;
    seen.method = request.method;
    std::string rest = request.path.substr(std::string("/store/").size());
    size_t slash = rest.find('/');
    seen.bucket = rest.substr(0, slash);
    // "/store/b1/a%2Fc.zip" gives the bucket "b1" and the key "a/c.zip". A path without a second
    // slash leaves the key empty.
    seen.key = slash == std::string::npos ? "" : Unescape(rest.substr(slash + 1));

    // Every way out of Store goes through this, so each request leaves exactly one record. It
    // appends to m_store and so may be called only after the lock below is taken. It sees seen by
    // reference, which lets a secretId set later reach the record. Status 0 marks a reply that is
    // not an ordinary answer, such as a stall.
    auto finish = [&](ScriptedReply reply, const std::string& code) {
        seen.status = reply.kind == ScriptedReply::Kind::Answer ? reply.status : 0;
        seen.errorCode = code;
        m_store.push_back(seen);
        return reply;
    };
    std::lock_guard<std::mutex> lock(m_mutex);
    // A queued fault comes before all checks, so it also hits a badly signed request, and a PUT
    // that meets one stores nothing.
    if (!m_faults.empty()) {
        ScriptedReply fault = m_faults.front();
        m_faults.pop_front();
        return finish(fault, "fault");
    }

    std::map<std::string, std::string> auth;
    for (const auto& part : Split(request.Header("Authorization").value_or(""), '&')) {
        size_t eq = part.find('=');
        if (eq != std::string::npos) auth[part.substr(0, eq)] = part.substr(eq + 1);
    }
    // A missing field reads as an empty string, which matches no issued id. The iterator points
    // into m_issued, so it stays valid only while the lock keeps KeyService from appending.
    auto issue = std::find_if(m_issued.begin(), m_issued.end(), [&](const Issued& i) { return i.secretId == auth["q-ak"]; });
    if (auth["q-sign-algorithm"] != "sha1" || issue == m_issued.end())
        return finish(XmlError(403, "AccessDenied", "unknown key"), "AccessDenied");

    // Key time: "start;end", the end being the key's expiry, and now inside it.
    auto times = Split(auth["q-key-time"], ';');
    auto number = [](const std::string& t) { return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos; };
    // The digit tests stand before the stoll calls, which would throw on empty or non-numeric
    // text. The end must equal the expiry of the issued key, so a client cannot choose its own end
    // time.
    if (auth["q-key-time"] != auth["q-sign-time"] || times.size() != 2 || !number(times[0]) || !number(times[1]) || std::stoll(times[1]) != issue->expire ||
        std::stoll(times[0]) > m_now || m_now > std::stoll(times[1]))
        return finish(XmlError(403, "AccessDenied", "key time"), "AccessDenied");

    // Every listed header, lower-cased and sorted; host and the token must be among them.
    auto names = Split(auth["q-header-list"], ';');
    if (std::find(names.begin(), names.end(), "host") == names.end() ||
        std::find(names.begin(), names.end(), "x-cos-security-token") == names.end() || !std::is_sorted(names.begin(), names.end()))
        return finish(XmlError(403, "AccessDenied", "header list"), "AccessDenied");
    std::string headerText;
    for (const auto& name : names) {
        auto value = request.Header(name);
        if (!value) return finish(XmlError(403, "AccessDenied", "missing signed header"), "AccessDenied");
        // Builds "name=value&name=value" in the listed order with escaped values, so a value of "a
        // b" is signed as "a%20b".
        headerText += (headerText.empty() ? "" : "&") + name + "=" + Escape(*value);
    }
    if (request.Header("x-cos-security-token").value_or("") != issue->token)
        return finish(XmlError(403, "AccessDenied", "token"), "AccessDenied");
    // Requests with query parameters are refused, which is why the signed text below can leave its
    // parameter line empty.
    if (!auth["q-url-param-list"].empty() || request.target.find('?') != std::string::npos)
        return finish(XmlError(403, "AccessDenied", "parameters"), "AccessDenied");

    // Lines are the method in lower case, the unescaped path, the empty parameter line and the
    // headers. The path keeps its "/store/<bucket>" part, so the client has to sign that too.
    std::string httpString = LowerCase(request.method) + "\n" + Unescape(request.path) + "\n\n" + headerText + "\n";
    std::string toSign = "sha1\n" + auth["q-sign-time"] + "\n" + ShaHex(httpString) + "\n";
    // The secret never signs the request directly: its HMAC over the key time gives a hex text,
    // and that text is the key for the final HMAC.
    std::string expected = HmacHex(HmacHex(issue->secretKey, auth["q-key-time"]), toSign);
    if (expected != auth["q-signature"])
        return finish(XmlError(403, "SignatureDoesNotMatch", "signature"), "SignatureDoesNotMatch");

    // Scope: the key's one object and action.
    bool inScope = seen.key == issue->scope;
    // Comes after the signature check, so an "out of scope" refusal means the request was signed
    // correctly. A "put" key cannot read back what it wrote.
    bool actionOk = issue->action == "put" ? request.method == "PUT" : (request.method == "GET" || request.method == "HEAD");
    if (!inScope || !actionOk) return finish(XmlError(403, "AccessDenied", "out of scope"), "AccessDenied");
    // Set only from here on, so the record has a secretId for stored objects, for "NoSuchKey" and
    // for a wrong length, but not for the refusals above.
    seen.secretId = issue->secretId;

    std::string path = ObjectPath(seen.bucket, seen.key);
    if (request.method == "PUT") {
        if (request.Header("Content-Length").value_or("") != std::to_string(request.body.size()))
            return finish(XmlError(400, "InvalidArgument", "length"), "InvalidArgument");
        fs::create_directories(fs::path(path).parent_path());
        // Whole or not at all: the test thread polls for the object while this thread writes it.
        const std::string partial = path + ".part";
        // The partial file lies beside its target, so the rename stays within one folder and
        // replaces an older object in a single step. The temporary stream has closed by then, so
        // all bytes are written.
        std::ofstream(partial, std::ios::binary | std::ios::trunc) << request.body;
        fs::rename(partial, path);
        return finish(ScriptedReply::Ok(""), "");
    }
    // GET and HEAD both come here, and both report a missing object as "NoSuchKey".
    std::ifstream in(path, std::ios::binary);
    if (!in) return finish(XmlError(404, "NoSuchKey", "The specified key does not exist."), "NoSuchKey");
    return finish(ScriptedReply::Ok(std::string(std::istreambuf_iterator<char>(in), {})), "");
}

}  // namespace testing_support
