/*
 * Computes the Authorization header value for a store request. The method, path, parameters and
 * headers are brought into one canonical text, the text is hashed, and the hash is signed with a
 * key derived from the secret key and the validity period. FormatPairs supplies both the signed
 * text and the published name lists, so the two agree in order and spelling. The functions share
 * no state, and the same input gives the same signature.
 */
#include "services/cloud/CosXmlSigner.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>

namespace {
// Two lower-case digits per byte, so a 20-byte SHA-1 digest becomes 40 characters. The case
// matters because these texts are hashed and signed again.
std::string Hex(const unsigned char* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xF];
    }
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is required: std::tolower is undefined for negative values other
    // than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. A space becomes
// "%20", not "+".
std::string CosXmlSigner::UrlEncode(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
    }
    return out;
}

std::string CosXmlSigner::HexSha1(std::string_view data) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return Hex(digest, sizeof digest);
}

std::string CosXmlSigner::HexHmacSha1(std::string_view key, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // HMAC reports the real digest length in size, 20 bytes for SHA-1; the rest of the buffer is
    // unused.
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), digest, &size);
    return Hex(digest, size);
}

std::string CosXmlSigner::KeyTime(int64_t start, int64_t end) { return std::to_string(start) + ";" + std::to_string(end); }

// The result is hexadecimal text, and Authorization uses those 40 characters, not the raw digest,
// as the key of the final HMAC.
std::string CosXmlSigner::SignKey(std::string_view secretKey, std::string_view keyTime) {
    return HexHmacSha1(secretKey, keyTime);
}

std::string CosXmlSigner::FormatPairs(const Pairs& pairs, std::string* keyList) {
    Pairs sorted;
    sorted.reserve(pairs.size());
    // Names are lowered before sorting because upper-case letters would sort differently. Host "a
    // b" and Content-Length "5" give "content-length=5&host=a%20b" and the list
    // "content-length;host".
    for (const auto& [key, value] : pairs) sorted.emplace_back(Lower(key), UrlEncode(value));
    std::sort(sorted.begin(), sorted.end());
    std::string out, keys;
    for (const auto& [key, value] : sorted) {
        if (!out.empty()) out += '&';
        if (!keys.empty()) keys += ';';
        out += key + "=" + value;
        keys += key;
    }
    if (keyList) *keyList = keys;
    return out;
}

std::string CosXmlSigner::HttpString(std::string_view method, std::string_view path, const Pairs& params,
                                     const Pairs& headers) {
    // Empty parameters still leave their line in place, so the text has four line ends in every
    // case.
    return Lower(method) + "\n" + std::string(path) + "\n" + FormatPairs(params, nullptr) + "\n" +
           FormatPairs(headers, nullptr) + "\n";
}

std::string CosXmlSigner::StringToSign(std::string_view signTime, std::string_view httpString) {
    return "sha1\n" + std::string(signTime) + "\n" + HexSha1(httpString) + "\n";
}

std::string CosXmlSigner::Authorization(std::string_view secretId, std::string_view secretKey, std::string_view method,
                                        std::string_view path, const Pairs& params, const Pairs& headers,
                                        std::string_view keyTime) {
    std::string headerList, paramList;
    FormatPairs(headers, &headerList);
    FormatPairs(params, &paramList);
    // Two HMAC steps: the first binds the secret key to the key time, the second signs the hashed
    // request with that derived key.
    std::string signature =
        HexHmacSha1(SignKey(secretKey, keyTime), StringToSign(keyTime, HttpString(method, path, params, headers)));
    return "q-sign-algorithm=sha1&q-ak=" + std::string(secretId) + "&q-sign-time=" + std::string(keyTime) +
           "&q-key-time=" + std::string(keyTime) + "&q-header-list=" + headerList + "&q-url-param-list=" + paramList +
           "&q-signature=" + signature;
}
