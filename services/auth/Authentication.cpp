/*
 * Sends identity checks, result queries and login/logout reports to the real-name service over
 * HTTP and turns replies into ResponseData. Each request first runs InitConfig, which fills the
 * shared appID, secretKey, bizId and isTest that the signing, header and body helpers read. A
 * posted body is built as JSON, encrypted, then signed in its encrypted form. Checks and queries
 * answer through the caller's action, at once when a precondition fails and otherwise when the
 * reply arrives; reports only log. Replies and player ids are masked before they reach the log.
 */
#include "services/auth/Authentication.h"

#include <openssl/evp.h>

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "foundation/core/AesGcm.h"
#include "foundation/core/Log.h"
#include "foundation/time/GetServerTime.h"
#include "services/auth/AuthenticationAsset.h"
#include "services/sdk/NativeLoadingDialog.h"
#include "services/sdk/Tools.h"

namespace Kestrel::Authentication {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kRequestError = "实名认证接口 请求错误";
constexpr const char* kQueryError = "实名认证结果查询接口 请求错误";
constexpr const char* kNoConfigText = "未发现实名认证配置文件";

// Compact JSON. Invalid UTF-8 is replaced instead of throwing, so a badly encoded name or reply
// can't break a request or a log line.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The action is optional: an empty std::function would throw if called.
void Call(const Authentication::CallAction& action, const ResponseData& data) {
    if (action) action(data);
}

// Leaves pi and status at their defaults, so callers must look at errcode first.
ResponseData Failure(int32_t code, const std::string& text) {
    ResponseData data;
    data.errcode = code;
    data.errmsg = text;
    return data;
}

// The base address of an endpoint, or empty (with a warning) when it is not usable.
std::string Endpoint(const AuthenticationAsset& asset, const std::string& url) {
    // Callers treat an empty host as missing configuration and send nothing.
    std::string host = asset.Host(url);
    if (host.empty()) Log::w("[实名认证]=== endpoint not configured or not https");
    return host;
}

// Accepts a number or a text that is wholly a number: "12" gives 12, while "12x" fails because
// only 2 of its 3 characters are used. On failure out keeps its old value, which GetResult relies
// on to keep defaults.
bool ReadInt(const Json& value, int32_t& out) {
    int64_t v = 0;
    if (value.is_number_integer()) {
        v = value.get<int64_t>();
    } else if (value.is_number_unsigned()) {
        uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        v = static_cast<int64_t>(u);
    } else if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        size_t used = 0;
        try {
            v = std::stoll(s, &used);
        } catch (const std::exception&) {
            return false;
        }
        if (used != s.size()) return false;
    } else {
        return false;
    }
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Masks in place at any depth. Only string values are replaced; under other keys, or when the
// value is an object or array, the walk goes deeper, so a pi inside data.result is found too.
void RedactIn(Json& j) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if ((key == "pi" || key == "ai" || key == "idNum" || key == "name" || key == "secretKey") &&
                it.value().is_string())
                it.value() = Authentication::Mask(it.value().get<std::string>());
            else
                RedactIn(it.value());
        }
    } else if (j.is_array()) {
        for (auto& item : j) RedactIn(item);
    }
}

}  // namespace

// InitConfig never sets isTest back to false and refills live ids only when one is empty, so both
// must be reset here for the next configuration to take effect.
void Authentication::ResetForTests() {
    appID->clear();
    secretKey->clear();
    bizId->clear();
    *isTest = false;
}

void Authentication::Logs(std::string_view message) { Log::i(std::string("[实名认证]===") + std::string(message)); }

// Must succeed before any signing or encryption. Test values are copied at every call; live values
// only while one of the three is empty, so later calls keep what is already loaded. A true result
// also means GetConfig returned an asset, which is why the callers dereference it unchecked.
bool Authentication::InitConfig() {
    const AuthenticationAsset* asset = AuthenticationAsset::GetConfig();
    if (!asset) return false;
    if (asset->isTest) {
        *secretKey = asset->secretKey_test;
        *appID = asset->appID_test;
        *bizId = asset->bizId_test;
        *isTest = true;
        Logs("当前为测试模式, 请在AuthenticationAsset中取消选择测试");
    } else if (secretKey->empty() || appID->empty() || bizId->empty()) {
        *secretKey = asset->secretKey;
        *appID = asset->appID;
        *bizId = asset->bizId;
    }
    if (!IsHexKey(*secretKey)) {
        // The key is both the AES key and the signing prefix: nothing can be sent without it.
        Log::w("[实名认证]=== the secret key is not 32 hex digits; nothing is sent");
        return false;
    }
    return true;
}

// Returns 64 lower-case hex digits.
std::string Authentication::SHA256(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    std::string hex;
    hex.reserve(length * 2);
    // Two digits and the terminating zero. The %02x keeps leading zeros: byte 10 becomes "0a", not
    // "a".
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// Hashes key, then each name directly followed by its value, then the body, with no separators:
// {ai: x1, appId: 7} adds "aix1appId7". Order changes the result, so entries are taken as given;
// the callers list them alphabetically.
std::string Authentication::sign(const Entries& entries, const std::string& body) {
    std::string input = *secretKey;
    for (const auto& [name, value] : entries) input += name + value;
    input += body;
    return SHA256(input);
}

std::string Authentication::Timestamps() { return std::to_string(K_SDK::Tools::GetNowTimeStamp()) + "123"; }

int64_t Authentication::GetTimeStamp() { return K_SDK::GetServerTime::LocalTime(); }

// The timestamps and signature must belong together: the same timestamps text has to be passed to
// sign.
Kestrel::Core::HttpClient::Headers Authentication::makeHeader(const std::string& timestamps,
                                                             const std::string& signature) {
    return {{"Content-Type", "application/json;charset=utf-8"},
            {"appId", *appID},
            {"bizId", *bizId},
            {"timestamps", timestamps},
            {"sign", signature}};
}

std::string Authentication::GetArgs(const std::string& name, const std::string& cardID, const std::string& ai) {
    Json j;
    j["name"] = name;
    j["idNum"] = cardID;
    j["ai"] = ai;
    return Dump(j);
}

// The signed entries of a query: the address parameter ai joins the three header values, since
// there is no body to cover it.
Authentication::Entries Authentication::GetArgs2(const std::string& ai, const std::string& timestamps) {
    return {{"ai", ai}, {"appId", *appID}, {"bizId", *bizId}, {"timestamps", timestamps}};
}

// Builds a batch of exactly one item. The si value is a hash of ai, so it stays the same for one
// player across reports. In test mode di is added and ct is 2; otherwise di is absent and ct is 0.
std::string Authentication::GetArgs3(const std::string& ai, const std::string& pi, int bt) {
    Json item;
    item["no"] = 1;
    item["si"] = K_SDK::Tools::md5("kestrel" + ai);
    item["bt"] = bt;
    item["ot"] = GetTimeStamp();
    if (*isTest) {
        const AuthenticationAsset* asset = AuthenticationAsset::GetConfig();
        item["di"] = asset ? asset->testDeviceId : std::string();
    }
    item["ct"] = *isTest ? 2 : 0;
    item["pi"] = pi;
    Json root;
    root["collections"] = Json::array({item});
    return Dump(root);
}

// Wraps the encrypted text as {"data": ...}. Callers keep this in a try block and give up before
// sending if it throws.
std::string Authentication::BodyEncrypt(const std::string& plainJson) {
    Json body;
    body["data"] = Kestrel::Core::AesGcm::Encrypt(plainJson, *secretKey);
    return Dump(body);
}

// Reads leniently: whatever is missing or malformed leaves the remaining fields at their defaults.
// The whole reply text stays in errmsg, even on success, so it is unmasked there.
ResponseData Authentication::GetResult(const std::string& text) {
    ResponseData data;
    data.errmsg = text;
    // With exceptions off, bad JSON yields a discarded value, which is not an object and so
    // returns on the next line.
    Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object()) return data;
    auto errcode = doc.find("errcode");
    if (errcode == doc.end() || !ReadInt(*errcode, data.errcode)) return data;
    // A refusal carries its code and text only; pi and status are not read.
    if (data.errcode != 0) return data;
    auto d = doc.find("data");
    if (d == doc.end() || !d->is_object()) return data;
    auto result = d->find("result");
    if (result == d->end() || !result->is_object()) return data;
    if (auto pi = result->find("pi"); pi != result->end() && !pi->is_null())
        data.pi = pi->is_string() ? pi->get<std::string>() : Dump(*pi);
    if (auto status = result->find("status"); status != result->end()) {
        int32_t value = -1;
        // An unreadable status leaves the default instead of the -1 above.
        if (ReadInt(*status, value)) data.status = value;
    }
    return data;
}

namespace {
// Reads a check's or query's reply into its action; a failed request logs its own line.
std::function<void(const Kestrel::Core::HttpRet&)> ReplyTo(Authentication::CallAction callAction, const char* failureLog) {
    // The action is captured by copy because the reply can outlive the caller's frame. failureLog
    // is kept as a bare pointer, so it must be a string with static lifetime.
    return [callAction, failureLog](const Kestrel::Core::HttpRet& ret) {
        if (ret.isOk()) {
            std::string text = ret.text();
            Authentication::Logs(Authentication::RedactReply(text));
            // The action gets the original reply; only the logged copy is masked.
            Call(callAction, Authentication::GetResult(text));
        } else {
            Authentication::Logs(failureLog);
            Call(callAction, Failure(Authentication::kHttpError, kRequestError));
        }
    };
}
}  // namespace

// Checks input, configuration, endpoint and encryption in that order; each failure reports through
// callAction and returns before anything is sent.
void Authentication::GetIdCard(const std::string& name, const std::string& cardID, const std::string& ai,
                               CallAction callAction, const std::string& testCode) {
    // The length is counted in bytes; neither the digits nor the checksum are examined here.
    if (name.empty() || cardID.empty() || cardID.size() != 18) {
        Call(callAction, Failure(kInputError, "姓名或身份证号不正确"));
        return;
    }
    if (!InitConfig()) {
        Call(callAction, Failure(kNoConfig, kNoConfigText));
        return;
    }
    const AuthenticationAsset& asset = *AuthenticationAsset::GetConfig();
    // Both are needed: a test code outside test mode is ignored and the live path is used.
    bool testPath = *isTest && !testCode.empty();
    std::string host = Endpoint(asset, testPath ? asset.testUrl : asset.checkUrl);
    if (host.empty()) {
        Call(callAction, Failure(kNoConfig, kNoConfigText));
        return;
    }
    std::string url = host + (testPath ? "/test/authentication/check/" + testCode : std::string(kCheckPath));
    std::string body;
    try {
        body = BodyEncrypt(GetArgs(name, cardID, ai));
    } catch (const std::exception& e) {
        Log::w(std::string("[实名认证]=== body encryption failed: ") + e.what());
        Call(callAction, Failure(kNoConfig, kNoConfigText));
        return;
    }
    Logs("appId:" + *appID);
    Logs("bizId:" + *bizId);
    std::string timestamps = Timestamps();
    // The signature covers the encrypted body, so exactly this string must be posted; building it
    // again could change the bytes.
    auto headers = makeHeader(timestamps, sign({{"appId", *appID}, {"bizId", *bizId}, {"timestamps", timestamps}}, body));
    NativeLoadingDialog::ShowLoading("", "");
    Kestrel::Core::HttpClient::Post(
        url, body,
        ReplyTo(callAction, kRequestError),
        headers)
        ->SetMaxReplyBytes(kMaxReplyBytes);
}

void Authentication::QueryIdCard(const std::string& ai, CallAction callAction, const std::string& testCode) {
    if (!InitConfig()) {
        Call(callAction, Failure(kNoConfig, kNoConfigText));
        return;
    }
    if (!IsValidAi(ai)) {
        // ai goes into the address and the sign unescaped: only plain letters and digits may.
        Log::w("[实名认证]=== the player id is not [0-9A-Za-z]{1,32}; nothing is sent");
        Call(callAction, Failure(kInputError, "姓名或身份证号不正确"));
        return;
    }
    const AuthenticationAsset& asset = *AuthenticationAsset::GetConfig();
    bool testPath = *isTest && !testCode.empty();
    std::string host = Endpoint(asset, testPath ? asset.testUrl : asset.queryUrl);
    if (host.empty()) {
        Call(callAction, Failure(kNoConfig, kNoConfigText));
        return;
    }
    std::string path = testPath ? "/test/authentication/query/" + testCode : std::string(kQueryPath);
    std::string url = host + path + "?ai=" + ai;
    std::string timestamps = Timestamps();
    // A GET has no body, so the empty string is signed.
    auto headers = makeHeader(timestamps, sign(GetArgs2(ai, timestamps), ""));
    // Logs a rebuilt address with ai masked, not url itself.
    Logs("Get:" + host + path + "?ai=" + Mask(ai));
    Kestrel::Core::HttpClient::Get(
        url,
        ReplyTo(callAction, kQueryError),
        headers)
        ->SetMaxReplyBytes(kMaxReplyBytes);
}

// Has no callback: the caller never learns whether the report was sent or accepted. The live
// address takes its host from the query endpoint.
void Authentication::Loginout(const std::string& ai, const std::string& pi, int bt, const std::string& testCode) {
    if (!InitConfig()) return;
    const AuthenticationAsset& asset = *AuthenticationAsset::GetConfig();
    bool testPath = *isTest && !testCode.empty();
    std::string host = Endpoint(asset, testPath ? asset.testUrl : asset.queryUrl);
    if (host.empty()) return;
    std::string url = host + (testPath ? "/test/collection/loginout/" + testCode : std::string(kReportPath));
    std::string body;
    try {
        body = BodyEncrypt(GetArgs3(ai, pi, bt));
    } catch (const std::exception& e) {
        Log::w(std::string("[实名认证]=== body encryption failed: ") + e.what());
        return;
    }
    std::string timestamps = Timestamps();
    auto headers = makeHeader(timestamps, sign({{"appId", *appID}, {"bizId", *bizId}, {"timestamps", timestamps}}, body));
    // The full address can be logged because ai and pi travel only in the encrypted body.
    Logs("Post:" + url);
    Kestrel::Core::HttpClient::Post(
        url, body,
        [](const Kestrel::Core::HttpRet& ret) {
            if (ret.isOk())
                Logs(RedactReply(ret.text()));
            else
                Logs(kRequestError);
        },
        headers)
        ->SetMaxReplyBytes(kMaxReplyBytes);
}

// Keeps the first keep code points and puts one star for each later one: "é12" with keep 1 gives
// "é**". Counting bytes instead would split characters and give too many stars.
std::string Authentication::Mask(std::string_view text, size_t keep) {
    std::string out;
    size_t points = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the UTF-8 length; a stray byte counts as one character, so the loop
        // always advances.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off at the end is shortened to the bytes that remain.
        if (i + len > text.size()) len = text.size() - i;
        if (points < keep)
            out.append(text.substr(i, len));
        else
            out += '*';
        ++points;
        i += len;
    }
    return out;
}

std::string Authentication::RedactReply(const std::string& text) {
    Json doc = Json::parse(text, nullptr, false);
    // Unparsed text can't be masked by key, so only its size is logged.
    if (doc.is_discarded()) return "(" + std::to_string(text.size()) + " bytes, not JSON)";
    RedactIn(doc);
    return Dump(doc);
}

// Explicit ranges keep the answer independent of the locale, unlike isalnum.
bool Authentication::IsValidAi(std::string_view ai) {
    if (ai.empty() || ai.size() > 32) return false;
    for (char c : ai)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// Exactly 32 digits, in either letter case; an empty key fails on length.
bool Authentication::IsHexKey(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace Kestrel::Authentication
